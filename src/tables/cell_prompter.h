#pragma once

#include <functional>

#include "base/prompter.h"

namespace tables {

/// A prompter for values typed into many cells in a row: while a cell is set, each message
/// is handed to the handler with that cell instead of being shown, so that a caller can
/// name the cell (the command line prints "Riga 12, colonna 5: ...") or collect the
/// refusals of a whole block into one summary. Without a cell, and for every question,
/// the outer prompter answers as usual.
class CellPrompter : public base::Prompter
{
public:
    using Handler = std::function<void(int row, int col, const QString &text, Icon icon)>;

    /// The outer prompter must outlive this one.
    CellPrompter(base::Prompter &outer, Handler handler);

    void setCell(int row, int col);
    void clearCell();
    bool hasCell() const { return m_row > 0; }
    /// Messages handed over since the cell was set.
    int shownForCell() const { return m_shown; }

    void message(const QString &text, Icon icon, const QString &caption) override;
    Answer ask(const QString &caption, const QString &text, Icon icon, QList<Answer> buttons,
               Answer defaultAnswer) override;
    std::optional<QString> inputText(const QString &caption, const QString &prompt,
                                     const QString &initial) override;
    void beginBusy() override { m_outer.beginBusy(); }
    void endBusy() override { m_outer.endBusy(); }

private:
    base::Prompter &m_outer;
    Handler m_handler;
    int m_row = 0;
    int m_col = 0;
    int m_shown = 0;
};

} // namespace tables
