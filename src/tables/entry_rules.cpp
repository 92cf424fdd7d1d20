/*
 * Decides whether an edit of the active cell may start and what becomes of the typed text when it
 * ends. endEdit() runs the rules of the particular table first, then the general number check,
 * then the limit of the transmission field, and last the change of a percent format. A refusal
 * takes one of two forms: the entry is emptied and the grid stores the empty cell, or the edit is
 * cancelled and the cell keeps its content. The contract-information tables go through
 * siciEntry(), which can store a normalised value itself and send a contract date on to SI2.ini.
 */
#include "tables/entry_rules.h"

#include <QRegularExpression>

#include "base/error.h"
#include "base/italian.h"
#include "base/typed_date.h"
#include "grid/number_format.h"
#include "grid/workbook.h"
#include "layouts/cell_limits.h"
#include "store/catalogue.h"
#include "store/contract_info.h"
#include "tables/table_cells.h"
#include "tables/table_texts.h"

namespace tables {

namespace {

using Icon = base::Prompter::Icon;

bool hasDecimalMark(const QString &text)
{
    return text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('.'));
}

/// The workbook stem of the table `tag` ("Tab 18" is "TabXX18"); the tag itself when the
/// catalogue does not know it.
QString workbookStem(const QString &tag)
{
    for (const store::TableDef &item : store::catalogue::items()) {
        if (item.isTable() && item.tag == tag)
            return item.stem();
    }
    return tag;
}

} // namespace

bool isSiciTable(const QString &tag)
{
    return tag == tags::tabSici1() || tag == tags::tabSici2();
}

EntryRules::EntryRules(base::Prompter &prompter, store::SurveyState &state, const base::ProgramFolder &folder)
    : m_prompter(prompter)
    , m_state(state)
    , m_folder(folder)
{
}

std::optional<qlonglong> EntryRules::parseWhole(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^[+-]?\d+$)"));
    const QString trimmed = text.trimmed();
    if (!pattern.match(trimmed).hasMatch())
        return std::nullopt;
    // The pattern admits digits of any length, so the conversion can still fail:
    // 99999999999999999999 does not fit in 64 bits and gives nothing, just like a text with
    // letters.
    bool ok = false;
    const qlonglong value = trimmed.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

bool EntryRules::refuseStart(const QString &tag, const grid::Workbook &wb)
{
    // The first refused block of Table 12 has a last row, while the second runs from its first row
    // downwards without end. An empty message after these tests means that the edit may start.
    const int r = wb.Row();
    const int c = wb.Col();
    QString message;
    if (tag == tags::tab12() && c == tab12::IIS_COLUMN &&
        ((r >= tab12::IIS_REFUSED_ROWS1_FIRST && r <= tab12::IIS_REFUSED_ROWS1_LAST) ||
         r >= tab12::IIS_REFUSED_ROWS2_FIRST))
        message = texts::tab12IisRefused();
    else if (tag == tags::tab18() && c == tab18::UNION_REFUSED_COLUMN &&
             m_state.text(QStringLiteral("TIPOENTE_UNIONE_COMUNI")) == u"1")
        message = texts::tab18UnionColumnRefused();
    if (message.isEmpty())
        return false;
    m_prompter.message(message, Icon::Warning, texts::attentionCaption());
    return true;
}

EndEditResult EntryRules::refuseAndEmpty(const QString &message, QString &entry)
{
    // cancel stays false here, so the grid goes on to store the entry, which is now empty, and the
    // old content of the cell is lost. numericFailure() cancels instead and leaves the cell as it
    // was.
    m_prompter.message(message, Icon::Information);
    entry.clear();
    return {false, true};
}

EndEditResult EntryRules::numericFailure(const QString &tag)
{
    // The contract-information tables drop a plain entry that is not a number silently.
    if (!isSiciTable(tag))
        m_prompter.message(texts::onlyNumbers(), Icon::Information);
    return {true, true};
}

EndEditResult EntryRules::endEdit(const QString &tag, grid::Workbook &wb, QString &entry)
{
    const int r = wb.Row();
    const int c = wb.Col();
    // A blank entry passes before any rule is tried, so a cell can be cleared in every table.
    if (entry.trimmed().isEmpty())
        return {};
    if ((tag == tags::tab14() && tab14::FREE_TEXT.contains(r, c)) ||
        (tag == tags::tabRic() && c == tabRic::NOTE_COLUMN))
        return {};

    if (tag == tags::tab18()) {
        // The mark is tested before the number is parsed because the outcomes differ: 12,5 empties
        // the cell with the whole-values message, while abc cancels the edit with the numbers-only
        // message.
        if (hasDecimalMark(entry))
            return refuseAndEmpty(texts::onlyWholeValues(), entry);
        const std::optional<qlonglong> whole = parseWhole(entry);
        if (!whole)
            return numericFailure(tag);
        if (*whole > tab18::MAX_VALUE)
            return refuseAndEmpty(texts::notAbove100(), entry);
    }
    // Only the decimal mark is judged here. Other text that is not a number falls through to the
    // general check below.
    if (tag == tags::tab19() && c >= tab19::WHOLE_FIRST_COLUMN && c <= tab19::WHOLE_LAST_COLUMN &&
        hasDecimalMark(entry))
        return refuseAndEmpty(texts::onlyWholeValues(), entry);

    if (isSiciTable(tag)) {
        // A result means the row kind has settled the entry, so the number check and the
        // transmission limit below are not reached. Without a result the row is treated as a plain
        // number.
        if (const std::optional<EndEditResult> result = siciEntry(tag, wb, entry))
            return *result;
    }

    if (tag == tags::tab12() && c == tab12::POSITIVE_WHOLE_COLUMN) {
        // 12,5 is not whole, so the edit is cancelled and the cell keeps its content; -3 is whole
        // but negative, so the cell is emptied. Zero passes.
        const std::optional<qlonglong> whole = parseWhole(entry);
        if (!whole)
            return numericFailure(tag);
        if (*whole < 0)
            return refuseAndEmpty(texts::onlyPositiveValues(), entry);
    }

    const std::optional<double> number = base::parseItalianNumber(entry);
    if (!number)
        return numericFailure(tag);
    // A number the cell's transmission field cannot hold would stop the build of the
    // transmission file much later; it is refused now, and the cell keeps what it had.
    if (const std::optional<layouts::FieldLimit> limit =
            layouts::transmissionCellLimits().find(workbookStem(tag), r, c);
        limit && !limit->holds(*number)) {
        m_prompter.message(texts::tooLargeForTransmission(limit->largestText()), Icon::Information);
        return {true, true};
    }

    if ((tag == tags::tab18() || tag == tags::tab19()) && grid::isPercentFormat(wb.NumberFormat())) {
        // The report tables take whole percentages: in a cell that scales by 100, 50 would
        // show as 5000%. The cell keeps the number (so that the totals still add it up)
        // and shows it with a plain "%" after it.
        const bool protection = wb.EnableProtection();
        // Protection is lifted for the format change alone and then put back to what it was, so a
        // workbook that was unprotected stays unprotected. In the new format the backslash makes
        // the percent sign a literal character, which is why nothing is scaled.
        wb.SetEnableProtection(false);
        wb.setNumberFormat(grid::CellRange::cell(r, c), QStringLiteral("0\\%"));
        wb.SetEnableProtection(protection);
    }
    return {};
}

std::optional<EndEditResult> EntryRules::siciEntry(const QString &tag, grid::Workbook &wb,
                                                   const QString &entry)
{
    const int r = wb.Row();
    const int c = wb.Col();
    // The kind is read from the row being edited, so the rule can change from one row to the next.
    // A kind that matches none of the tests below gives no result.
    const QString kind = wb.CellEntry(r, sici::KIND_COLUMN).trimmed();
    if (kind == u"INT") {
        const std::optional<qlonglong> whole = parseWhole(entry);
        if (!whole) {
            m_prompter.message(texts::siciWholeNumber(), Icon::Information);
            return EndEditResult{true, true};
        }
        // The rule stores the value itself, so it returns cancel without refused; otherwise the
        // grid would store the raw text over it. +007 is stored as 7.
        wb.SetCellEntry(r, c, QString::number(*whole));
        return EndEditResult{true, false};
    }
    if (kind == u"FLAG") {
        const QString flag = entry.trimmed().toUpper();
        if (flag != u"S" && flag != u"N") {
            m_prompter.message(texts::siciFlag(), Icon::Information);
            return EndEditResult{true, true};
        }
        wb.SetCellEntry(r, c, flag);
        return EndEditResult{true, false};
    }
    if (kind == u"DATE") {
        const std::optional<QDate> date = base::parseTypedDate(entry);
        if (!date) {
            m_prompter.message(texts::siciDate(), Icon::Information);
            return EndEditResult{true, true};
        }
        // Stored in full, however it was typed.
        wb.SetCellEntry(r, c, base::formatDate(*date));
        // The text is read back from the cell after storing, so SI2.ini receives the date as the
        // table shows it, not as it was typed.
        if (wb.CellEntry(r, sici::CODE_COLUMN).trimmed() == sici::contractDateCode())
            storeContractDate(tag, wb.CellFormattedText(r, c));
        return EndEditResult{true, false};
    }
    if (kind == u"PERC") {
        const std::optional<double> x = base::parseItalianNumber(entry);
        if (!x) {
            m_prompter.message(texts::siciPercent(), Icon::Information);
            return EndEditResult{true, true};
        }
        wb.SetCellEntry(r, c, base::formatItalianNumber(*x, 2));
        return EndEditResult{true, false};
    }
    return std::nullopt;
}

void EntryRules::storeContractDate(const QString &tag, const QString &shownDate)
{
    // The date goes into SI2.ini at once, whether or not the table is saved afterwards;
    // the file is read again first so that nothing else in it is lost.
    try {
        store::LoadContractInfo(m_state, m_folder);
        m_state.setText(tag == tags::tabSici1() ? QStringLiteral("SICI_DataContrIntegrDIRIGENTE")
                                                : QStringLiteral("SICI_DataContrIntegrNonDIRIGENTE"),
                        shownDate);
        store::SaveContractInfo(m_state, m_folder);
    } catch (const base::Error &e) {
        // The error ends here: the date is already in the cell, and siciEntry() still reports the
        // entry as accepted. If the reading failed, the setting and the saving were skipped.
        m_prompter.message(e.userText(), Icon::Error);
    }
}

} // namespace tables
