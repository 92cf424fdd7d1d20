#include "tableimport/import_planner.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

#include "base/error.h"
#include "base/italian.h"
#include "base/program_folder.h"
#include "base/prompter.h"
#include "base/safe_file.h"
#include "grid/cell_range.h"
#include "grid/vts_writer.h"
#include "grid/workbook_limits.h"
#include "tables/note_areas.h"
#include "tables/text_box.h"

namespace tableimport {

namespace {

/// The hidden folder of the program folder where the plan's scratch copy of the table is
/// typed into (QTemporaryDir fills in the X's).
const QString SCRATCH_FOLDER_TEMPLATE = QStringLiteral(".anteprima-importazione-XXXXXX");

QString shown(const QString &path) { return QDir::toNativeSeparators(path); }

/// A label as it reads: line breaks and runs of blanks count as one blank.
QString normalised(const QString &text) { return text.simplified(); }

QString sheetText(const SheetValue &v)
{
    return v.kind == SheetValue::Kind::Formula ? QString() : v.text;
}

bool isHeading(const store::TableDef &def, int r, int c)
{
    return def.headingCell.row == r && def.headingCell.col == c;
}

/// The messages of the table window while values are typed into the scratch copy:
/// kept, as plain text, for the cell being typed; questions take their default answer.
class CollectingPrompter : public base::Prompter
{
public:
    void message(const QString &text, Icon, const QString &) override
    {
        static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
        QString plain = text;
        plain.remove(tags);
        m_messages << plain.simplified();
    }
    Answer ask(const QString &, const QString &, Icon, QList<Answer>, Answer defaultAnswer) override
    {
        return defaultAnswer;
    }
    std::optional<QString> inputText(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    QStringList take() { return std::exchange(m_messages, {}); }

private:
    QStringList m_messages;
};

class NoTextWindow : public tables::TextWindow
{
public:
    QString editText(const tables::TextBoxContent &content) override { return content.text; }
};

bool isWritable(const tables::TableWindowLogic &table, int r, int c)
{
    return tables::noteAreaOfCell(table.tag(), r, c).has_value() || table.sheet().CanUserEdit(r, c);
}

/// The cell already holds what the file brings.
bool sameValue(const grid::Workbook &wb, int r, int c, const SheetValue *v)
{
    const grid::CellValue now = wb.cellValue(r, c);
    if (!v)
        return now.isEmpty() || (now.kind == grid::CellValue::Kind::Text && now.text.trimmed().isEmpty());
    if (v->kind == SheetValue::Kind::Number) {
        if (now.kind == grid::CellValue::Kind::Number)
            return now.number == v->number;
        if (now.kind == grid::CellValue::Kind::Text) {
            const std::optional<double> x = base::parseItalianNumber(now.text);
            return x && *x == v->number;
        }
        return false;
    }
    return now.kind == grid::CellValue::Kind::Text && now.text == v->text;
}

std::optional<grid::CellRange> foreignMerge(const SheetFile &file, const grid::WorkbookData &data, int r, int c)
{
    for (const grid::CellRange &m : file.merged) {
        if (r < m.row1 || r > m.row2 || c < m.col1 || c > m.col2)
            continue;
        const bool known = std::any_of(data.mergedRanges.begin(), data.mergedRanges.end(), [&](const grid::CellRange &t) {
            return t.row1 == m.row1 && t.col1 == m.col1 && t.row2 == m.row2 && t.col2 == m.col2;
        });
        if (!known)
            return m;
    }
    return std::nullopt;
}

/// The cell of `wb` shows what the file has for it: a cell closed to input may repeat its
/// value, whatever form the file gives it (a number, the text shown, a copy rounded as
/// shown).
bool showsValue(const grid::Workbook &wb, int r, int c, const SheetValue &v)
{
    if (normalised(v.text) == normalised(wb.CellFormattedText(r, c)))
        return true;
    const grid::CellValue now = wb.cellValue(r, c);
    switch (now.kind) {
    case grid::CellValue::Kind::Number: {
        std::optional<double> x;
        if (v.kind == SheetValue::Kind::Number)
            x = v.number;
        else if (v.kind == SheetValue::Kind::Text)
            x = base::parseItalianNumber(v.text);
        // Another program's sum may differ from ours in the last bits.
        return x && std::abs(*x - now.number) <= 1e-9 * std::max({1.0, std::abs(*x), std::abs(now.number)});
    }
    case grid::CellValue::Kind::Text:
        return normalised(v.text) == normalised(now.text);
    case grid::CellValue::Kind::Error:
        return v.text.trimmed() == grid::errorCode(now.error);
    case grid::CellValue::Kind::Empty:
        break;
    }
    return false;
}

/// A control character other than a tab or a line break.
bool hasControlCharacter(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar ch) {
        return ch.category() == QChar::Other_Control && ch != u'\t' && ch != u'\n' && ch != u'\r';
    });
}

/// What the import refuses of a value the rules of its cell accept (a text cell takes
/// almost anything): an error of the file's calculation, a text longer than a cell holds,
/// control characters.
std::optional<QString> refusedThoughAccepted(const SheetValue *v, const QString &typed)
{
    if (v && v->kind == SheetValue::Kind::Error)
        return QStringLiteral("la cella contiene un errore di calcolo (%1): si importano solo valori.").arg(v->text);
    if (typed.size() > grid::MAX_TEXT_LENGTH)
        return QStringLiteral("il testo supera i %1 caratteri che una cella può contenere.").arg(grid::MAX_TEXT_LENGTH);
    if (hasControlCharacter(typed))
        return QStringLiteral("il testo contiene caratteri di controllo, che una cella non può contenere.");
    return std::nullopt;
}

} // namespace

void checkLayout(const SheetFile &file, const tables::TableWindowLogic &table)
{
    const grid::Workbook &wb = table.sheet();
    const grid::WorkbookData &data = wb.data();
    for (const auto &[key, cell] : data.cells) {
        if (key.row > wb.MaxRow() || key.col > wb.MaxCol() || cell.hasFormula() ||
            cell.value.kind != grid::CellValue::Kind::Text || isHeading(table.table(), key.row, key.col) ||
            isWritable(table, key.row, key.col))
            continue;
        const QString label = normalised(cell.value.text);
        if (label.isEmpty())
            continue;
        const SheetValue *v = file.at(key.row, key.col);
        const QString found = v ? normalised(sheetText(*v)) : QString();
        if (found == label)
            continue;
        throw base::Error(QStringLiteral("Il file %1 non contiene la tabella %2 come la scrive «Salva in formato "
                                         "Excel»: la cella %3 dovrebbe contenere «%4» e contiene «%5». Scegliere il "
                                         "file esportato da questa tabella.")
                              .arg(shown(file.path), table.tag(), grid::cellName(key.row, key.col), label.left(80),
                                   found.left(80)));
    }
}

tables::ImportPlan planImport(const SheetFile &file, const tables::TableWindowLogic &table,
                              const store::SurveyState &state)
{
    tables::ImportPlan plan;
    plan.fileName = file.path;
    plan.tableTag = table.tag();
    const grid::Workbook &current = table.sheet();

    // The scratch copy lives in a hidden folder of the program folder of its own (created
    // for this user alone), removed when the plan is made: nothing is written elsewhere.
    QTemporaryDir scratchDir(table.folder().path(SCRATCH_FOLDER_TEMPLATE));
    if (!scratchDir.isValid())
        throw base::Error(QStringLiteral("Impossibile preparare l'anteprima dell'importazione: %1")
                              .arg(scratchDir.errorString()));
    const base::ProgramFolder scratchFolder(scratchDir.path(), table.folder().installDir());
    base::writeFileAtomically(scratchFolder.path(table.table().fileName), grid::serializeVts(current.data()));
    store::SurveyState scratchState = state;
    CollectingPrompter prompter;
    NoTextWindow textWindow;
    tables::TableWindowLogic scratch(prompter, scratchState, scratchFolder, textWindow);
    scratch.setTable(table.table());
    if (!scratch.load())
        throw base::Error(QStringLiteral("Impossibile preparare l'anteprima dell'importazione: %1")
                              .arg(prompter.take().join(QLatin1Char(' '))));
    prompter.take();

    const auto refuse = [&plan](int r, int c, const QString &value, const QString &reason) {
        plan.refusals.push_back({r, c, value, reason});
    };
    // The cells open for input, in order: each value is typed into the copy as a user
    // would type it, and what the rules refuse leaves the copy's cell as it was.
    for (int r = 1; r <= current.MaxRow(); ++r) {
        for (int c = 1; c <= current.MaxCol(); ++c) {
            if (!isWritable(table, r, c))
                continue;
            const SheetValue *v = file.at(r, c);
            if (v && v->kind == SheetValue::Kind::Formula) {
                refuse(r, c, QString(), QStringLiteral("la cella contiene una formula: si importano solo valori."));
                continue;
            }
            if (v && v->kind == SheetValue::Kind::Date) {
                refuse(r, c, v->text,
                       QStringLiteral("la cella contiene una data: scriverla come testo (gg/mm/aaaa) o come numero."));
                continue;
            }
            if (v && v->kind == SheetValue::Kind::Boolean) {
                refuse(r, c, v->text, QStringLiteral("la cella contiene un valore logico (VERO/FALSO)."));
                continue;
            }
            if (const std::optional<grid::CellRange> m = foreignMerge(file, current.data(), r, c)) {
                refuse(r, c, v ? v->text : QString(),
                       QStringLiteral("la cella fa parte delle celle unite %1, che la tabella non ha: separarle e "
                                      "riprovare.")
                           .arg(m->toString()));
                continue;
            }
            if (sameValue(current, r, c, v))
                continue;
            const QString entry = v ? v->text : QString();
            const QString typed = v && v->kind == SheetValue::Kind::Number ? base::formatGeneralNumber(v->number) : entry;
            const grid::Workbook &after = scratch.sheet();
            const QString entryBefore = after.CellEntry(r, c);
            const grid::CellValue valueBefore = after.cellValue(r, c);
            const bool accepted = scratch.typeEntry(r, c, typed);
            const QStringList messages = prompter.take();
            const auto takeBack = [&] {
                if (after.CellEntry(r, c) != entryBefore || !(after.cellValue(r, c) == valueBefore))
                    scratch.undo();
            };
            if (!accepted) {
                takeBack();
                refuse(r, c, entry,
                       messages.isEmpty() ? QStringLiteral("valore non accettato.") : messages.join(QLatin1Char(' ')));
                continue;
            }
            if (const std::optional<QString> reason = refusedThoughAccepted(v, typed)) {
                takeBack();
                refuse(r, c, entry, *reason);
                continue;
            }
            if (after.cellValue(r, c) == current.cellValue(r, c) && after.CellEntry(r, c) == current.CellEntry(r, c))
                continue;
            plan.changes.push_back({r, c, current.CellFormattedText(r, c), after.CellFormattedText(r, c), typed});
        }
    }

    // The other cells may repeat what the table shows, before the changes or once they
    // are made (a total the file brings along with its values), never change it.
    grid::Workbook &after = scratch.sheet();
    after.Recalc();
    for (int r = 1; r <= current.MaxRow(); ++r) {
        for (int c = 1; c <= current.MaxCol(); ++c) {
            const SheetValue *v = file.at(r, c);
            if (!v || isWritable(table, r, c) || isHeading(table.table(), r, c))
                continue;
            const grid::Cell *cell = current.cell(r, c);
            const bool calculated = cell && cell->hasFormula();
            if ((calculated && v->kind == SheetValue::Kind::Formula) || showsValue(current, r, c, *v) ||
                showsValue(after, r, c, *v))
                continue;
            refuse(r, c, v->text, calculated ? QStringLiteral("cella calcolata") : QStringLiteral("cella protetta"));
        }
    }
    std::stable_sort(plan.refusals.begin(), plan.refusals.end(),
                     [](const tables::ImportRefusal &a, const tables::ImportRefusal &b) {
                         return std::pair(a.row, a.col) < std::pair(b.row, b.col);
                     });
    return plan;
}

QString shownImportValue(const QString &text)
{
    QString line = text;
    for (QChar &ch : line) {
        if (ch.category() == QChar::Other_Control && ch != u'\t' && ch != u'\n' && ch != u'\r')
            ch = QChar::ReplacementCharacter;
    }
    line = line.simplified();
    if (line.size() > MAX_SHOWN_VALUE_CHARS)
        line = line.left(MAX_SHOWN_VALUE_CHARS) + QStringLiteral("…");
    return line;
}

tables::ImportPlan planImportFile(const QString &path, const tables::TableWindowLogic &table,
                                  const store::SurveyState &state)
{
    const SheetFile file = readSheetFile(path);
    checkLayout(file, table);
    return planImport(file, table, state);
}

} // namespace tableimport
