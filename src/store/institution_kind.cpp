#include "store/institution_kind.h"

namespace store {

InstitutionKind institutionKind(const InstitutionRecord& row)
{
    const QString& code = row.cadastralCode;
    if (code.size() == 4 && code.at(0) == u'U')
        return InstitutionKind::UnioneDiComuni;
    if (code.size() == 4 && code.at(0) == u'N')
        return InstitutionKind::ComunitaMontana;
    const QString name = row.name.trimmed().toUpper();
    if (name.startsWith(u"UNIONE"))
        return InstitutionKind::UnioneDiComuni;
    if (name.startsWith(u"COMUNITA"))
        return InstitutionKind::ComunitaMontana;
    if (!code.isEmpty() || name.startsWith(u"COMUNE"))
        return InstitutionKind::Comune;
    return InstitutionKind::Altro;
}

QString institutionKindText(InstitutionKind kind)
{
    switch (kind) {
    case InstitutionKind::Comune:
        return QStringLiteral("Comune");
    case InstitutionKind::UnioneDiComuni:
        return QStringLiteral("Unione di comuni");
    case InstitutionKind::ComunitaMontana:
        return QStringLiteral("Comunità montana");
    case InstitutionKind::Altro:
        break;
    }
    return QStringLiteral("Altro ente");
}

} // namespace store
