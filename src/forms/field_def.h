#pragma once

#include <vector>

#include <QString>
#include <QStringList>

namespace forms {

/// How a control of the S.I. forms edits its key.
enum class FieldKind {
    YesNo,           // radio group "SI" / "NO"
    YesNoNotBound,   // radio group "SI" / "NO" / "Non tenuto"
    YesNoNull,       // radio group "SI" / "NO" / "NULL"
    SecretaryChoice, // radio group "-----" / the Segretario comunale text
    Percentage,      // number box with two decimals
    Count,           // whole-number box
    Code,            // text box of at most 5 characters, kept as typed
    UpperCode,       // the same, upper-cased as typed
};

/// One control of a form: its name, the settings key it edits, its question text and the
/// report variable it is printed as.
struct FieldDef
{
    QString control;
    QString key;
    FieldKind kind;
    QString label;
    QString variable;
    int maxLength = 0;     // characters a user may type; 0 for none
    double maximum = 0.0;  // upper bound of a number box; 0 for none
    QString heading = {};  // a line shown above the control, if any
};

bool isChoice(FieldKind kind);
bool isNumber(FieldKind kind);
/// The items of a radio group, in index order.
const QStringList& choiceItems(FieldKind kind);

/// The questions of a page, with the number box limits of their kind.
FieldDef yesNo(const QString& control, const QString& key, const QString& label, const QString& variable);
FieldDef count(const QString& control, const QString& key, const QString& label, const QString& variable,
               int maxLength = 12);

} // namespace forms
