#pragma once

#include <QString>

namespace app {

/// One window that the main window's work area can host: an information form or the table
/// window. Item windows live for the whole run; opening an item re-embeds and reloads the
/// same window. The main window talks to them only through this interface.
class ItemWindow
{
public:
    virtual ~ItemWindow() = default;

    /// Embeds the window in the work area (no border, filling it) and makes it visible.
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isShown() const = 0;

    /// Forms read their fields from the SurveyState; the table window reads the workbook
    /// handed over by loadTable() and applies its layout. Called on every opening (a form
    /// before show(), the table window after it). Returns false when nothing could be loaded; the window has already told the
    /// user why.
    virtual bool load() = 0;

    /// The save button is enabled: there are unsaved changes.
    virtual bool isModified() const = 0;
    /// The save button's action. Returns false when the changes could not be kept; the
    /// window has already told the user why.
    virtual bool save() = 0;
    /// The changes are dropped: the save button is disabled.
    virtual void discard() = 0;

    /// A form shown: its page that holds the control of this settings key comes up and the
    /// control takes the focus. Returns false when no control edits the key.
    virtual bool showField(const QString& /*key*/) { return false; }
};

} // namespace app
