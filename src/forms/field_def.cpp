/*
 * Gives the fixed properties of each kind of form control and builds the definitions of two common
 * kinds. The position of an item in choiceItems() is the index a radio group stands for, so the
 * order of the texts matters: in the three SI/NO lists SI is 0 and NO is 1.
 */
#include "forms/field_def.h"

namespace forms {

bool isChoice(FieldKind kind)
{
    switch (kind) {
    case FieldKind::YesNo:
    case FieldKind::YesNoNotBound:
    case FieldKind::YesNoNull:
    case FieldKind::SecretaryChoice:
        return true;
    default:
        return false;
    }
}

bool isNumber(FieldKind kind)
{
    return kind == FieldKind::Percentage || kind == FieldKind::Count;
}

const QStringList& choiceItems(FieldKind kind)
{
    // Static because the function returns references; kinds that are not radio groups share the
    // empty list.
    static const QStringList none;
    static const QStringList yesNo{QStringLiteral("SI"), QStringLiteral("NO")};
    static const QStringList notBound{QStringLiteral("SI"), QStringLiteral("NO"), QStringLiteral("Non tenuto")};
    static const QStringList null{QStringLiteral("SI"), QStringLiteral("NO"), QStringLiteral("NULL")};
    static const QStringList secretary{
        QStringLiteral("-----"),
        QStringLiteral("L’incarico è affidato al Segretario comunale (art. 108 comma 4 d.lgs. 267/2000)?")};
    switch (kind) {
    case FieldKind::YesNo:
        return yesNo;
    case FieldKind::YesNoNotBound:
        return notBound;
    case FieldKind::YesNoNull:
        return null;
    case FieldKind::SecretaryChoice:
        return secretary;
    default:
        return none;
    }
}

FieldDef yesNo(const QString& control, const QString& key, const QString& label, const QString& variable)
{
    // The length limit and the maximum keep their defaults of 0, which mean no limit.
    return {control, key, FieldKind::YesNo, label, variable};
}

FieldDef count(const QString& control, const QString& key, const QString& label, const QString& variable,
               int maxLength)
{
    return {control, key, FieldKind::Count, label, variable, maxLength};
}

} // namespace forms
