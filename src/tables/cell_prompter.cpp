/*
 * Sends a message to the handler with its row and column while a cell is set, and hands messages
 * without a cell, and the questions, to the outer prompter.
 */
#include "tables/cell_prompter.h"

namespace tables {

CellPrompter::CellPrompter(base::Prompter &outer, Handler handler)
    : m_outer(outer)
    , m_handler(std::move(handler))
{
}

void CellPrompter::setCell(int row, int col)
{
    m_row = row;
    m_col = col;
    m_shown = 0;
}

void CellPrompter::clearCell()
{
    m_row = 0;
    m_col = 0;
    m_shown = 0;
}

void CellPrompter::message(const QString &text, Icon icon, const QString &caption)
{
    // Calling an empty std::function throws, so a missing handler falls back to the outer
    // prompter.
    if (!hasCell() || !m_handler) {
        m_outer.message(text, icon, caption);
        return;
    }
    // Counted before the call, so the handler already sees this message in shownForCell.
    ++m_shown;
    m_handler(m_row, m_col, text, icon);
}

base::Prompter::Answer CellPrompter::ask(const QString &caption, const QString &text, Icon icon,
                                         QList<Answer> buttons, Answer defaultAnswer)
{
    return m_outer.ask(caption, text, icon, std::move(buttons), defaultAnswer);
}

std::optional<QString> CellPrompter::inputText(const QString &caption, const QString &prompt,
                                               const QString &initial)
{
    return m_outer.inputText(caption, prompt, initial);
}

} // namespace tables
