/*
 * Carries amounts from a table into the stored contract information or the reconciliation table,
 * and warns or asks when figures disagree. The public steps choose their work by tag or compare
 * table 2 with table 14. They share the background workbook: readBackground loads another stored
 * table into it and replaces what was there, so its figures hold until the next read. Questions go
 * through askYesNo, whose answer decides what the caller is told.
 */
#include "tables/closing_checks.h"

#include <cmath>

#include "base/save_observer.h"
#include "grid/workbook.h"
#include "store/catalogue.h"
#include "store/contract_info.h"
#include "store/global.h"
#include "tables/table_cells.h"
#include "tables/table_texts.h"

namespace tables {

namespace {

using Answer = base::Prompter::Answer;
using Icon = base::Prompter::Icon;

double number(const grid::Workbook &wb, CellPos pos)
{
    return wb.CellNumber(pos.row, pos.col);
}

} // namespace

ClosingChecks::ClosingChecks(base::Prompter &prompter, store::SurveyState &state,
                             const base::ProgramFolder &folder, grid::Workbook &background)
    : m_prompter(prompter)
    , m_state(state)
    , m_folder(folder)
    , m_background(background)
{
}

// The optional callback runs on both sides of the read, because loading a workbook can keep the
// program busy for a while.
void ClosingChecks::readBackground(const QString &fileName)
{
    if (m_keepResponsive)
        m_keepResponsive();
    m_background.ReadWorkbook(m_folder.path(fileName));
    if (m_keepResponsive)
        m_keepResponsive();
}

// Yes is the preselected button; any answer other than Yes counts as a refusal.
bool ClosingChecks::askYesNo(const QString &text)
{
    return m_prompter.ask(texts::attentionCaption(), text, Icon::Question, {Answer::Yes, Answer::No},
                          Answer::Yes) == Answer::Yes;
}

void ClosingChecks::carryFund(const QString &key, double amount)
{
    // Whole euros: the fraction is cut off, towards zero.
    const double whole = std::trunc(amount);
    // Converting a double outside the range of int is undefined, so infinities, NaN and magnitudes
    // from 2147483647 up are stored as 0. Otherwise 1234.9 becomes 1234.
    const int value = std::isfinite(whole) && std::abs(whole) < 2147483647.0 ? static_cast<int>(whole) : 0;
    m_state.setInteger(key, value);
    store::SaveContractInfo(m_state, m_folder);
}

// Reads the stored reconciliation table, replaces the lines fed by this table, settles the totals
// and writes the file back. Any tag other than those of tables 12 and 13 is handled as table 14,
// so the caller must filter the tags first.
void ClosingChecks::carryIntoReconciliation(const QString &tag, const grid::Workbook &table)
{
    readBackground(tabRic::fileName());
    grid::Workbook &ric = m_background;
    const int col = tabRic::CARRIED_COLUMN;
    // Remembered and put back before the file is written, so that the stored table does not end up
    // with protection switched off.
    const bool protection = ric.EnableProtection();
    ric.SetEnableProtection(false);
    if (tag == tags::tab12()) {
        ric.SetCellText(tabRic::TAB12_ROW, col, table.CellText(tab12::TOTAL.row, tab12::TOTAL.col));
    } else if (tag == tags::tab13()) {
        ric.SetCellText(tabRic::TAB13_ROW, col, table.CellText(tab13::TOTAL.row, tab13::TOTAL.col));
    } else {
        const int amounts = tab14::AMOUNT_COLUMN;
        // Source and target rows run in parallel: the first target row takes CARRIED_FIRST, the
        // next one the row after it.
        for (int r = tabRic::TAB14_FIRST_ROW; r <= tabRic::TAB14_LAST_ROW; ++r)
            ric.SetCellText(r, col,
                            table.CellText(r - (tabRic::TAB14_FIRST_ROW - tab14::CARRIED_FIRST), amounts));
        double sum = 0;
        for (int r = tab14::SUMMED_INTO_32_FIRST; r <= tab14::SUMMED_INTO_32_LAST; ++r)
            sum += table.CellNumber(r, amounts);
        ric.SetCellNumber(tabRic::TAB14_SUM_30_31_ROW, col, sum);
        sum = 0;
        for (int r = tab14::SUMMED_INTO_34_FIRST; r <= tab14::SUMMED_INTO_34_LAST; ++r)
            sum += table.CellNumber(r, amounts);
        ric.SetCellNumber(tabRic::TAB14_SUM_32_34_ROW, col, sum);
    }
    // The totals: where the table computes them with its own formulas, those stay and
    // follow the new lines.
    double total = 0;
    // Runs after the carried lines are in place, so the sum includes the new amounts.
    for (int r = tabRic::TAB12_ROW; r <= tabRic::TAB14_SUM_30_31_ROW; ++r)
        total += ric.CellNumber(r, col);
    if (ric.CellFormula(tabRic::TOTAL_ROW, col).isEmpty())
        ric.SetCellNumber(tabRic::TOTAL_ROW, col, total);
    // The net row needs the total settled first, whether by formula or by the line above. A total
    // of 1000 with 150 in TAB14_SUM_32_34_ROW gives 850.
    if (ric.CellFormula(tabRic::NET_ROW, col).isEmpty())
        ric.SetCellNumber(tabRic::NET_ROW, col,
                          ric.CellNumber(tabRic::TOTAL_ROW, col) -
                              ric.CellNumber(tabRic::TAB14_SUM_32_34_ROW, col));
    ric.SetEnableProtection(protection);
    ric.WriteWorkbook(m_folder.path(tabRic::fileName()), grid::FILE_TYPE_VTS);
}

void ClosingChecks::runClosingCarries(const QString &tag, const grid::Workbook &table)
{
    // The files a carry rewrites are kept in the history as carried from this table.
    const QString shown = tag.startsWith(QStringLiteral("Tab")) && tag.size() > 3 && tag.at(3).isDigit()
                              ? QStringLiteral("Tab ") + tag.mid(3)
                              : tag;
    // A named local, so that it lasts until the method returns and covers both kinds of carry.
    // "Tab12" is recorded as "Riporto da Tab 12".
    const base::ScopedSaveCause cause(QStringLiteral("Riporto da ") + shown);
    if (tag == tags::tab15_1())
        carryFund(QStringLiteral("xDomanda3"), number(table, tab15_1::FUND_OF_THE_YEAR));
    else if (tag == tags::tab15_2())
        carryFund(QStringLiteral("yDomanda3"), number(table, tab15_2::FUND_OF_THE_YEAR));

    if (tag == tags::tab12() || tag == tags::tab13() || tag == tags::tab14())
        carryIntoReconciliation(tag, table);

    // 30 men and 25 women against an establishment of 50 bring the warning; against 55 they do
    // not.
    if (tag == tags::tab1() && number(table, tab1::MEN_TOTAL) + number(table, tab1::WOMEN_TOTAL) >
                                   number(table, tab1::ESTABLISHMENT_TOTAL))
        m_prompter.message(texts::establishmentWarning(), Icon::Information);

    if (tag == tags::tab18() && number(table, tab18::OTHER_TOTAL) > 0) {
        QString notes;
        // The cells are joined after trimming, so one cell with any text is enough and blanks do
        // not count as a note.
        for (int r = tab18::NOTES_CELLS.row1; r <= tab18::NOTES_CELLS.row2; ++r)
            notes += table.CellText(r, tab18::NOTES_CELLS.col1).trimmed();
        if (notes.isEmpty())
            m_prompter.message(texts::tab18NotesWarning(), Icon::Information);
    }

    if (tag == tags::tabRic()) {
        for (int r = tabRic::NOTES_CHECK_FIRST_ROW; r <= tabRic::NOTES_CHECK_LAST_ROW; ++r) {
            // The total is not a line that needs a note of its own.
            if (r == tabRic::TOTAL_ROW)
                continue;
            const bool amounts = table.CellNumber(r, tabRic::BUDGET_COLUMN) > 0 ||
                                 table.CellNumber(r, tabRic::SIOPE_COLUMN) > 0;
            if (amounts && table.CellText(r, tabRic::NOTE_COLUMN).trimmed().isEmpty()) {
                m_prompter.message(texts::tabRicNotesWarning(), Icon::Information);
                // One message is enough, however many lines lack a note.
                break;
            }
        }
    }
}

bool ClosingChecks::confirmClose(const QString &tag, const grid::Workbook &table)
{
    // Two empty totals do not disagree, so an unfilled table closes without a question; 100
    // against 0 does.
    const auto fundDisagrees = [&](CellPos resources, CellPos uses) {
        const double in = number(table, resources);
        const double out = number(table, uses);
        return (in > 0 || out > 0) && out != in;
    };
    if (tag == tags::tab15_1() && fundDisagrees(tab15_1::RESOURCES_TOTAL, tab15_1::USES_TOTAL) &&
        !askYesNo(texts::tab15CloseQuestion()))
        return false;
    if (tag == tags::tab15_2() && fundDisagrees(tab15_2::RESOURCES_TOTAL, tab15_2::USES_TOTAL) &&
        !askYesNo(texts::tab15CloseQuestion()))
        return false;
    if (tag == tags::tab1()) {
        // The stored table decides, not what is on screen.
        readBackground(store::catalogue::byTableName(tags::tab1())->fileName);
        const double present =
            number(m_background, tab1::MEN_TOTAL) + number(m_background, tab1::WOMEN_TOTAL);
        // The question is put last in the condition, so it is asked just when staff is present and
        // the establishment is zero.
        if (present > 0 && number(m_background, tab1::ESTABLISHMENT_TOTAL) == 0 &&
            !askYesNo(texts::tab1StaffingQuestion()))
            return false;
    }
    return true;
}

// True means that a kind of staff lacks its spending and the clerk answered Yes. When nothing is
// found it returns false without asking.
bool ClosingChecks::checkTab2AgainstTab14(const grid::Workbook &tab2)
{
    const QString lines = tab2AgainstTab14Lines(tab2);
    if (lines.isEmpty())
        return false;
    return askYesNo(texts::tab2AgainstTab14Question(lines));
}

// The same comparison as checkTab2AgainstTab14, but told as a message that asks for no decision.
void ClosingChecks::noticeTab2AgainstTab14(const grid::Workbook &tab2)
{
    const QString lines = tab2AgainstTab14Lines(tab2);
    if (!lines.isEmpty())
        m_prompter.message(texts::tab2AgainstTab14Notice(lines), Icon::Information,
                           texts::attentionCaption());
}

// Builds one line for each kind with staff but no spending, and an empty text when there is none.
// Table 14 is read from its stored file.
QString ClosingChecks::tab2AgainstTab14Lines(const grid::Workbook &tab2)
{
    readBackground(store::catalogue::byTableName(tags::tab14())->fileName);
    QString lines;
    for (int k = 1; k <= 4; ++k) {
        const int col = tab2::kindFirstColumn(k);
        // Each kind takes two neighbouring columns: 2 and 1 give 3, reported if the spending is 0.
        const double staff =
            tab2.CellNumber(tab2::KINDS_ROW, col) + tab2.CellNumber(tab2::KINDS_ROW, col + 1);
        // Kinds count from 1 but the array from 0, hence k - 1.
        const double spending = m_background.CellNumber(tab14::KIND_ROWS[k - 1], tab14::AMOUNT_COLUMN);
        if (staff > 0 && spending == 0)
            lines += texts::tab2AgainstTab14Line(k);
    }
    return lines;
}

// Returns the item code of the SICI table to open, or 0 when there is nothing to offer or the
// clerk declines.
int ClosingChecks::offerContractInformation(const QString &tag, const grid::Workbook &table)
{
    const bool managers = tag == tags::tab15_1();
    if (!managers && tag != tags::tab15_2())
        return 0;
    const CellPos resources = managers ? tab15_1::RESOURCES_TOTAL : tab15_2::RESOURCES_TOTAL;
    const CellPos uses = managers ? tab15_1::USES_TOTAL : tab15_2::USES_TOTAL;
    if (!(number(table, resources) > 0 || number(table, uses) > 0))
        return 0;
    const QString date = m_state.text(managers ? QStringLiteral("SICI_DataContrIntegrDIRIGENTE")
                                               : QStringLiteral("SICI_DataContrIntegrNonDIRIGENTE"));
    const QString note = m_state.text(managers ? QStringLiteral("SICI_NoteDIRIGENTE")
                                               : QStringLiteral("SICI_NoteNonDIRIGENTE"));
    // Either a date or a note is enough to skip the offer; a note of blanks does not count.
    if (!store::IsDateMissing(date) || !note.trimmed().isEmpty())
        return 0;
    if (!askYesNo(managers ? texts::sici1FollowUpQuestion() : texts::sici2FollowUpQuestion()))
        return 0;
    return store::catalogue::byTableName(managers ? tags::tabSici1() : tags::tabSici2())->itemCode;
}

} // namespace tables
