#pragma once

#include <functional>
#include <map>
#include <memory>

#include <QMainWindow>

#include "app/shell_view.h"
#include "base/desktop_opener.h"
#include "base/program_folder.h"
#include "base/ui/qt_prompter.h"
#include "store/survey_state.h"

class QAction;
class QActionGroup;
class QLabel;
class QSplitter;
class QToolBar;

namespace app {
class ItemWindow;
class MainWindowLogic;
class Startup;
class TableItemWindow;
} // namespace app

namespace app::ui {

class HelpWindow;
class IndexPanel;
class InformationPanel;
class WorkArea;

/// The main window (`TFormMain`): toolbar, menus, the index panel, the work area that
/// hosts one item window at a time, and the status bar. It forwards every action to
/// app::MainWindowLogic and runs the start-up steps of app::Startup when it is first shown.
class MainWindow : public QMainWindow, public ShellView
{
    Q_OBJECT

public:
    /// Creators of the item windows, both required. Each receives this window (to reach
    /// logic() later, e.g. for itemClosed()) and the work area, which must be the new
    /// window's parent widget. The form creator is called once for each of FORM_CODES; a
    /// missing creator or window throws std::invalid_argument.
    struct ItemWindowFactory
    {
        std::function<TableItemWindow*(MainWindow&, QWidget* workArea)> table;
        std::function<ItemWindow*(MainWindow&, QWidget* workArea, int itemCode)> form;
    };

    static constexpr int FORM_CODES[] = {1, 30, 31, 33};

    MainWindow(store::SurveyState& state, const base::ProgramFolder& folder, const ItemWindowFactory& factory,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    MainWindowLogic& logic() { return *m_logic; }
    base::Prompter& prompter() { return m_prompter; }
    HelpWindow& helpWindow() { return *m_help; }
    InformationPanel& informationPanel() { return *m_panel; }
    IndexPanel& indexPanel() { return *m_index; }
    QToolBar* toolBar() const { return m_toolBar; }
    QWidget* workArea() const;

    /// The start-up steps to run at the first show and the first activation.
    void setStartup(Startup* startup) { m_startup = startup; }
    /// The splash window; it is destroyed when this window is first shown.
    void setSplash(QWidget* splash) { m_splash = splash; }
    /// Enables the commands whose engine hook is set in logic().hooks(); call after
    /// setting hooks.
    void updateCommands();
    bool isIndexHidden() const;

    /// Adds a command at the end of the "Utilità" menu, after a separator when
    /// `separated`; `objectName` names it for tests. The one way a wiring concern adds a
    /// command there.
    QAction* addUtilityAction(const QString& text, const QString& objectName, bool separated = false);

    /// The help files and circulars: the program folder's copy, else the installation's.
    QString shippedFilePath(const QString& name) const;
    /// Shows a help file of the program folder ("NORMATIVA.hlp", "manuale.hlp") at the
    /// topic of `context`, or at its contents for 0 or a context it does not have.
    void showHelp(const QString& helpFileName, int context = 0);

    // ShellView
    void showInformationPanel() override;
    void hideInformationPanel() override;
    void showStatus(const QString& ente, const QDate& today) override;
    void selectTreeNode(int nodeIndex) override;
    void closeMainWindow() override;
    std::optional<double> runCalculator() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildToolBar();
    void buildMenus();
    void buildStatusBar();
    void setIndexHidden(bool hidden);
    void setCommandsEnabled(bool enabled);
    void runFirstShow();
    void openCircular(const QString& fileName);
    void showManual();
    void showAbout();
    QAction* addTool(const QString& name, const QString& caption, int icon, const QString& hint = {});

    store::SurveyState& m_state;
    const base::ProgramFolder& m_folder;
    base::ui::QtPrompter m_prompter;
    std::unique_ptr<base::DesktopOpener> m_opener = base::createSystemOpener();
    std::unique_ptr<MainWindowLogic> m_logic;
    Startup* m_startup = nullptr;
    QWidget* m_splash = nullptr;
    bool m_shownOnce = false;

    QToolBar* m_toolBar = nullptr;
    QMenu* m_toolsMenu = nullptr;
    QSplitter* m_splitter = nullptr;
    IndexPanel* m_index = nullptr;
    WorkArea* m_workArea = nullptr;
    InformationPanel* m_panel = nullptr;
    HelpWindow* m_help = nullptr;
    QLabel* m_statusCaption = nullptr;
    QLabel* m_statusDate = nullptr;
    QLabel* m_statusEntity = nullptr;

    QAction* m_recoveryTool = nullptr;
    QAction* m_indexTool = nullptr;
    QAction* m_fullTool = nullptr;
    QAction* m_checksTool = nullptr;
    QAction* m_preflightTool = nullptr;
    QAction* m_preflightItem = nullptr;
    QAction* m_backupTool = nullptr;
    QAction* m_restoreTool = nullptr;
    QAction* m_transmissionTool = nullptr;
    QAction* m_hideIndexItem = nullptr;
    QAction* m_checksItem = nullptr;
    QAction* m_transmissionItem = nullptr;
    QAction* m_backupItem = nullptr;
    QAction* m_restoreItem = nullptr;
    QAction* m_recoveryItem = nullptr;
    QAction* m_webUpdateItem = nullptr;
    QAction* m_mailItem = nullptr;
};

} // namespace app::ui
