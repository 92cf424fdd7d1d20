#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QWidget>

#include "base/desktop_opener.h"
#include "forms/legend_blink.h"

class QLabel;
class QScrollArea;
class QStackedWidget;
class QTimer;
class QToolBar;
class QToolButton;
class QButtonGroup;
class QBoxLayout;

namespace forms::ui {

/// What the four information forms share: the tool bar, the title and legend bars (the
/// legend blinks, driven by a one-second timer), the pages shown as buttons, each a
/// vertically scrolling panel, and the item-window operations the main window calls.
///
/// The main window embeds a form in its work area, calls load() at every opening, asks
/// isModified() before another item opens and then save() or discard(); closed() tells
/// it that the form's own close button closed the form.
class FormWidget : public QWidget
{
    Q_OBJECT

public:
    explicit FormWidget(QWidget* parent = nullptr);

    /// Opening: reads the form's values from the survey state (the S.I. forms re-read
    /// SI2.ini first), fills the controls and shows the first page, as the form does
    /// each time it becomes visible.
    virtual void load() = 0;
    /// The save button's action. Returns false when the values could not be written (the
    /// user has been told).
    virtual bool save() = 0;
    /// The save button is enabled: there are unsaved changes.
    virtual bool isModified() const = 0;
    /// Drops the changes: the save button is disabled; the next load() replaces the
    /// controls' values.
    virtual void discard() = 0;

    int pageCount() const;
    int currentPage() const;
    void selectPage(int page);

    /// Shows the page that holds the control of a settings key, scrolls the control into
    /// sight and gives it the focus. Returns false when no control of the form edits the key.
    bool showField(const QString& key);
    /// Marks a control as the one that edits a settings key (for showField()).
    static void markField(QWidget* control, const QString& key);

signals:
    /// The values were written to their settings file (the main window may show the new
    /// entity name in its status bar).
    void saved();
    /// The form's close button closed the form; the main window shows its information
    /// panel again.
    void closed();
    /// "Guida alla compilazione": a topic of a help file of the program folder.
    void helpRequested(const QString& helpFile, int context);

protected:
    QToolButton* addToolButton(const QString& name, const QString& text, const QString& hint, int standardIcon);
    void addToolSeparator();
    /// The tool bar of the S.I. forms: "Salva" (the save button), "Stampa" and "Chiudi".
    void addSavePrintCloseTools(const std::function<void()>& print, const std::function<void()>& close);
    /// Runs an action of the form's logic that may write its settings file (`saveCount`
    /// counts the writes): the save button follows it, and saved() is emitted when the file
    /// was written. Returns the action's result.
    bool trackSaves(const std::function<int()>& saveCount, const std::function<bool()>& action);
    /// One tick of the flashing warnings: the labels alternate between the warning colour
    /// and the page's grey.
    void flashWarnings(const std::vector<QLabel*>& labels);
    /// A bold warning text in the warning colour.
    static QLabel* warningLabel(const QString& name, const QString& text, QWidget* parent);
    /// A full-width bar of text; `blinking` makes it the legend that the timer blinks.
    QLabel* addBar(const QString& text, const QColor& background, const QColor& foreground, bool blinking = false);
    /// A page with its button; `content` goes into a vertically scrolling panel headed
    /// by a yellow banner with the page's name (no banner when `banner` is false).
    QScrollArea* addPage(const QString& name, QWidget* content, bool banner = true);
    QScrollArea* pageArea(int page) const;
    void scrollToTop(int page);
    /// Hides the row of page buttons (a form of one page).
    void hidePageButtons();

    /// The save button: enabled exactly while isModified().
    void setSaveButton(QToolButton* button) { m_saveButton = button; }
    void refreshSaveButton();

    /// Called at every tick of the one-second timer, after the legend.
    virtual void tick() {}
    virtual void pageSelected(int /*page*/) {}

    /// Shows the print preview of a rendered report.
    void showPreview(const QString& html);
    /// Opens documents of the program folder with the desktop's default program.
    base::DesktopOpener& desktopOpener() { return *m_opener; }

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool m_warningsLit = false;
    QBoxLayout* m_layout;
    QToolBar* m_toolBar;
    QWidget* m_pageButtonRow;
    QButtonGroup* m_pageButtons;
    QStackedWidget* m_pages;
    QLabel* m_legend = nullptr;
    QToolButton* m_saveButton = nullptr;
    QTimer* m_timer;
    LegendBlink m_blink;
    std::unique_ptr<base::DesktopOpener> m_opener = base::createSystemOpener();
};

} // namespace forms::ui
