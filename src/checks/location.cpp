/*
 * Builds the places that findings point at and words them in Italian. Each factory fills only the
 * fields of its kind and leaves the others at their defaults, and describe picks the fields to
 * read by that kind.
 */
#include "checks/location.h"

#include "store/catalogue.h"

namespace checks {

Location Location::inTable(const QString& stem, std::vector<CellRef> cells)
{
    Location where;
    where.kind = Kind::Table;
    where.table = stem;
    where.cells = std::move(cells);
    return where;
}

Location Location::inForm(int formItem, const QString& field)
{
    Location where;
    where.kind = Kind::Form;
    where.formItem = formItem;
    where.field = field;
    return where;
}

QString Location::describe() const
{
    switch (kind) {
    case Kind::None:
        return {};
    case Kind::Table: {
        QString text = table;
        if (const CellRef* cell = firstCell())
            text += QStringLiteral(" riga %1 colonna %2").arg(cell->row).arg(cell->col);
        return text;
    }
    case Kind::Form: {
        // Code 0, or a code that yields no catalogue entry, takes the general caption.
        const store::TableDef* def = formItem ? store::catalogue::byItemCode(formItem) : nullptr;
        QString text = def ? def->treeCaption.trimmed() : QStringLiteral("Informazioni contrattuali");
        if (!field.isEmpty())
            text += QStringLiteral(", campo ") + field;
        return text;
    }
    }
    return {};
}

} // namespace checks
