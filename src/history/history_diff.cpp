/*
 * Compares two versions of a file, given as bytes, and lists what differs as Change entries.
 * diffVersions picks the path by file name: settings text is flattened into ordered key and value
 * pairs and compared by key, while tables are parsed into cells and compared over the union of
 * both sides' cell keys. Nothing is kept between calls. A side that lacks a cell or key yields an
 * empty text, so additions and removals come out as ordinary changes.
 */
#include "history/history_diff.h"

#include <map>
#include <set>
#include <utility>

#include <QStringList>

#include "base/italian.h"
#include "grid/cell_range.h"
#include "grid/vts_reader.h"
#include "grid/workbook_error.h"

namespace history {

namespace {

/// What the user sees of a cell: its formula, else its value.
QString shownText(const grid::Cell& cell)
{
    if (cell.hasFormula())
        return QLatin1Char('=') + cell.formula;
    switch (cell.value.kind) {
    case grid::CellValue::Kind::Empty:
        return {};
    case grid::CellValue::Kind::Number:
        return base::formatGeneralNumber(cell.value.number);
    case grid::CellValue::Kind::Text:
        return cell.value.text;
    case grid::CellValue::Kind::Error:
        return grid::errorDisplayText(cell.value.error);
    }
    return {};
}

// A recalculated result alone is no change: two cells with the formula A1+1 are equal even if one
// shows 5 and the other 6.
bool sameContent(const grid::Cell& a, const grid::Cell& b)
{
    // A formula's result follows from the other cells; its text is what was entered.
    if (a.hasFormula() || b.hasFormula())
        return a.formula == b.formula;
    return a.value == b.value;
}

/// The entries of an INI text: "[section] key" to value, in the order met.
std::vector<std::pair<QString, QString>> iniEntries(const QByteArray& bytes)
{
    std::vector<std::pair<QString, QString>> out;
    QString section;
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Drops lines without "=" (-1) and lines with no key before it (0). Splitting at the first
        // "=" leaves later ones in the value: "A=b=c" gives key A and value "b=c".
        if (eq <= 0)
            continue;
        // Under the line "[Ente]", "CODICE = 5" becomes "[Ente] CODICE" and "5". isSecret relies
        // on this "] " separator.
        out.emplace_back(QLatin1Char('[') + section + QStringLiteral("] ") + line.left(eq).trimmed(),
                         line.mid(eq + 1).trimmed());
    }
    return out;
}

// The bracket in the suffix makes the whole key match, in any section and any case: "[X] password"
// is secret, "[X] OLD_PASSWORD" is not.
bool isSecret(const QString& place)
{
    return place.endsWith(QStringLiteral("] PASSWORD"), Qt::CaseInsensitive);
}

} // namespace

std::vector<Change> diffTables(const QByteArray& before, const QByteArray& after, const QString& fileName)
{
    const grid::WorkbookData a = grid::parseVts(before, fileName);
    const grid::WorkbookData b = grid::parseVts(after, fileName);
    std::set<grid::CellKey> keys;
    for (const auto& [key, cell] : a.cells)
        keys.insert(key);
    for (const auto& [key, cell] : b.cells)
        keys.insert(key);
    // Stands in for a cell missing on one side; declared outside the loop because ca and cb may
    // refer to it.
    const grid::Cell none;
    std::vector<Change> out;
    for (const grid::CellKey& key : keys) {
        const auto ia = a.cells.find(key);
        const auto ib = b.cells.find(key);
        const grid::Cell& ca = ia == a.cells.end() ? none : ia->second;
        const grid::Cell& cb = ib == b.cells.end() ? none : ib->second;
        if (sameContent(ca, cb))
            continue;
        Change c;
        c.row = key.row;
        c.col = key.col;
        c.place = grid::cellName(key.row, key.col);
        c.before = shownText(ca);
        c.after = shownText(cb);
        out.push_back(c);
    }
    return out;
}

std::vector<Change> diffSettings(const QByteArray& before, const QByteArray& after)
{
    const auto a = iniEntries(before);
    const auto b = iniEntries(after);
    std::map<QString, QString> oldValues(a.begin(), a.end());
    std::map<QString, QString> newValues(b.begin(), b.end());
    std::vector<Change> out;
    auto add = [&](const QString& place, const QString& was, const QString& now) {
        const bool secret = isSecret(place);
        // Only non-empty secrets are masked, so a password added or removed still shows an empty
        // side.
        out.push_back({place, secret && !was.isEmpty() ? QStringLiteral("(nascosta)") : was,
                       secret && !now.isEmpty() ? QStringLiteral("(nuova, nascosta)") : now, 0, 0});
    };
    for (const auto& [place, value] : b) {
        const auto old = oldValues.find(place);
        const QString was = old == oldValues.end() ? QString() : old->second;
        // The lookup is tested as well as the value, because a new key with an empty value would
        // otherwise equal the empty text of a missing one.
        if (old == oldValues.end() || was != value)
            add(place, was, value);
    }
    // Removed keys follow all the new and changed ones, in the order of the old text.
    for (const auto& [place, value] : a) {
        if (!newValues.count(place))
            add(place, value, QString());
    }
    return out;
}

std::vector<Change> diffVersions(const QByteArray& before, const QByteArray& after, const QString& fileName)
{
    if (fileName.endsWith(QStringLiteral(".ini"), Qt::CaseInsensitive))
        return diffSettings(before, after);
    return diffTables(before, after, fileName);
}

} // namespace history
