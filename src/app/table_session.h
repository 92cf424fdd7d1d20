#pragma once

#include <QString>

#include "base/prompter.h"
#include "store/catalogue.h"
#include "store/survey_state.h"
#include "tables/table_window_logic.h"
#include "tables/text_box.h"

namespace app {

class FolderAccess;

/// The table window's logic without a window, on one table of a folder: the settings its
/// rules read are loaded through the folder's access, its messages go to `prompter`, and a
/// note is typed as a value, the text window never shown. What the command line types,
/// imports or restores into a table, it does as the table window would (the entry rules,
/// the carries and the copies of "Salva").
class TableSession
{
public:
    /// `table` is one the table window fills in (windowTable()). Throws base::Error when the
    /// settings cannot be read. The table is not loaded yet: logic().load().
    TableSession(FolderAccess& access, const store::TableDef& table, base::Prompter& prompter);

    store::SurveyState& state() { return m_state; }
    tables::TableWindowLogic& logic() { return m_logic; }

    /// The catalogue's entry of a table the table window fills in ("Tab1"), or nullptr.
    static const store::TableDef* windowTable(const QString& tableName);

private:
    /// Notes are typed cell by cell; the text window is never shown.
    class NoTextWindow : public tables::TextWindow
    {
    public:
        QString editText(const tables::TextBoxContent& content) override { return content.text; }
    };

    store::SurveyState m_state;
    NoTextWindow m_textWindow;
    tables::TableWindowLogic m_logic;
};

} // namespace app
