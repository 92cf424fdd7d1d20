/*
 * Assembles the main window and ties its buttons and menu entries to MainWindowLogic, which is
 * given this window as its view. The constructor's order matters: work area, item windows, logic,
 * then the tool bar, menus and status bar, and last the states that depend on all of them. The
 * first show queues runFirstShow(), which closes the splash and runs the start-up steps while the
 * commands are disabled. Closing is first put to the start-up object or the logic, and either can
 * refuse it.
 */
#include "app/ui/main_window.h"

#include <stdexcept>
#include <string>

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "app/item_window.h"
#include "app/main_window_logic.h"
#include "app/shell_texts.h"
#include "app/startup.h"
#include "app/table_item_window.h"
#include "app/ui/about_box.h"
#include "app/ui/artwork.h"
#include "app/ui/calculator_dialog.h"
#include "app/ui/help_window.h"
#include "app/ui/index_panel.h"
#include "app/ui/information_panel.h"
#include "app/ui/work_area.h"
#include "base/ui/stacked_caption.h"
#include "base/italian.h"

namespace app::ui {

namespace {

// Widths in pixels. The status panels keep theirs, while the index width is only the splitter's
// starting position.
constexpr int STATUS_CAPTION_WIDTH = 160;
constexpr int STATUS_DATE_WIDTH = 80;
constexpr int STATUS_ENTITY_WIDTH = 300;
constexpr int INDEX_PANEL_WIDTH = 270;

// The fixed width stops a long text from stretching the status bar, which is why showStatus()
// shortens the entity's text to fit.
QLabel* statusPanel(QWidget* parent, const QString& name, int width)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFixedWidth(width);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setContentsMargins(4, 0, 4, 0);
    return label;
}

} // namespace

// If an exception leaves this constructor, the widgets made so far go with the window, their
// parent; this covers item windows too, as long as the creators gave them the work area as parent.
MainWindow::MainWindow(store::SurveyState& state, const base::ProgramFolder& folder,
                       const ItemWindowFactory& factory, QWidget* parent)
    : QMainWindow(parent)
    , m_state(state)
    , m_folder(folder)
    , m_prompter(this)
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(texts::mainWindowCaption());
    setWindowIcon(artwork::applicationIcon());

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("Splitter"));
    // Keeps the user from dragging the index down to nothing, which would hide it while the menu
    // tick and the two tool buttons still said it was shown.
    m_splitter->setChildrenCollapsible(false);
    m_index = new IndexPanel(m_splitter);
    m_workArea = new WorkArea(m_splitter);
    m_splitter->addWidget(m_index);
    m_splitter->addWidget(m_workArea);
    // Widget 1 is the work area: it takes the extra width when the window grows, and the index
    // keeps its own.
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({INDEX_PANEL_WIDTH, 1000});
    setCentralWidget(m_splitter);

    m_panel = new InformationPanel(m_workArea);
    m_panel->hide();
    m_panel->setOpenCircular([this](const QString& fileName) { openCircular(fileName); });

    // Both creators are checked before either is called, since calling an empty std::function
    // would throw std::bad_function_call instead of this message.
    if (!factory.table || !factory.form)
        throw std::invalid_argument("MainWindow: the item window factory needs a table and a form creator");
    // The creators get this window while m_logic is still null. They may keep the reference for
    // later, but must not call logic() while creating their window.
    TableItemWindow* table = factory.table(*this, m_workArea);
    if (!table)
        throw std::invalid_argument("MainWindow: the table window creator gave no window");
    std::map<int, ItemWindow*> forms;
    for (int code : FORM_CODES) {
        ItemWindow* form = factory.form(*this, m_workArea, code);
        if (!form)
            throw std::invalid_argument("MainWindow: the form creator gave no window for item " +
                                        std::to_string(code));
        forms[code] = form;
    }
    // From here on logic() is valid. The map is moved from, so `forms` must not be used below.
    m_logic = std::make_unique<MainWindowLogic>(m_prompter, m_state, m_folder, *this, *table, std::move(forms));

    m_help = new HelpWindow(m_prompter, this);
    // A help window left open does not keep the application running once its other windows are
    // closed.
    m_help->setAttribute(Qt::WA_QuitOnClose, false);

    // The tool bar comes first because buildMenus() connects menu entries to the backup, restore
    // and recovery tools created there.
    buildToolBar();
    buildMenus();
    buildStatusBar();

    // A negative number from the index stands for no node: -1 reaches the logic as nullopt, while
    // 0 is passed on as node 0.
    connect(m_index, &IndexPanel::nodeActivated, this, [this](int node) {
        m_logic->treeActivated(node < 0 ? std::nullopt : std::optional<int>(node));
    });
    connect(m_index, &IndexPanel::selectionChanged, this, [this] { m_logic->treeSelectionChanged(); });
    connect(m_index->transmissionButton(), &QPushButton::clicked, this, [this] { m_logic->transmissionCommand(); });
    connect(m_index->checksButton(), &QPushButton::clicked, this, [this] { m_logic->checksCommand(); });

    // Both calls need the actions made above; setIndexHidden(), for one, sets the tick of a menu
    // entry and of two tool buttons.
    setIndexHidden(false);
    updateCommands();
}

// Defined here, where MainWindowLogic is a complete type. The header only declares it, and the
// unique_ptr could not delete it there.
MainWindow::~MainWindow() = default;

QWidget* MainWindow::workArea() const
{
    return m_workArea;
}

// Appends a command to the tool bar and returns its action unconnected; the caller connects it.
// The action keeps the full caption as its text while the button shows the stacked one, and an
// empty hint makes the caption the tool tip.
QAction* MainWindow::addTool(const QString& name, const QString& caption, int icon, const QString& hint)
{
    QAction* action = m_toolBar->addAction(artwork::toolIcon(static_cast<artwork::ToolIcon>(icon)), caption);
    action->setObjectName(name);
    // The caption exactly as given (the button text would otherwise lose a trailing
    // "..."), on two lines when it is long.
    action->setIconText(base::ui::stackedCaption(caption));
    action->setToolTip(hint.isEmpty() ? caption : hint);
    // The button gets the same object name as its action, so either can be found by it.
    if (QWidget* button = m_toolBar->widgetForAction(action))
        button->setObjectName(name);
    return action;
}

void MainWindow::buildToolBar()
{
    using Icon = artwork::ToolIcon;
    m_toolBar = addToolBar(QStringLiteral("Strumenti"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setIconSize(QSize(32, 32));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Captions a little smaller than the window's text: with the long ones on two lines,
    // every command fits a 1024 pixel screen with room for more.
    QFont captions = m_toolBar->font();
    captions.setPointSizeF(captions.pointSizeF() * 0.85);
    m_toolBar->setFont(captions);

    // Connected in buildMenus(), together with its menu entry.
    m_recoveryTool = addTool(QStringLiteral("btnRipristinaTabelle"), QStringLiteral("Ripristina Tabelle Corrotte"),
                             static_cast<int>(Icon::Recovery));
    // The disabled colour needs its own rule: the plain QToolButton rule would otherwise keep the
    // strong green on a button that cannot be pressed.
    if (QWidget* button = m_toolBar->widgetForAction(m_recoveryTool))
        button->setStyleSheet(QStringLiteral("QToolButton { color:#008000; font-weight:bold; } "
                                             "QToolButton:disabled { color:#8fb08f; }"));
    m_toolBar->addSeparator();

    m_indexTool = addTool(QStringLiteral("btnIndex"), QStringLiteral("Indice"), static_cast<int>(Icon::Index),
                          QStringLiteral("Visualizza indice tabelle"));
    m_fullTool = addTool(QStringLiteral("btnFull"), QStringLiteral("Tutto schermo"),
                         static_cast<int>(Icon::FullScreen), QStringLiteral("Tabella a tutto schermo"));
    // In an exclusive group, checking one action unchecks the other, and clicking the checked one
    // leaves it checked, so one of the two modes is always marked.
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    for (QAction* a : {m_indexTool, m_fullTool}) {
        a->setCheckable(true);
        group->addAction(a);
        if (auto* button = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(a)))
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    // Uses triggered, not toggled: setIndexHidden() itself calls setChecked(), which emits toggled
    // but not triggered, so the handlers do not call each other in a loop.
    connect(m_indexTool, &QAction::triggered, this, [this] { setIndexHidden(false); });
    connect(m_fullTool, &QAction::triggered, this, [this] { setIndexHidden(true); });
    m_toolBar->addSeparator();

    m_checksTool = addTool(QStringLiteral("btnSegn"), QStringLiteral("Segnalazioni e Incongruenze"),
                           static_cast<int>(Icon::Checks));
    connect(m_checksTool, &QAction::triggered, this, [this] { m_logic->checksCommand(); });
    m_preflightTool = addTool(QStringLiteral("btnVerifica"), QStringLiteral("Verifica completa"),
                              static_cast<int>(Icon::Checks),
                              QStringLiteral("Controlli e verifica di tutti gli ostacoli alla creazione del file"));
    connect(m_preflightTool, &QAction::triggered, this, [this] { m_logic->preflightCommand(); });
    m_backupTool = addTool(QStringLiteral("btnSalvataggio"), QStringLiteral("Salvataggio archivi"),
                           static_cast<int>(Icon::Backup));
    connect(m_backupTool, &QAction::triggered, this, [this] { m_logic->backupCommand(); });
    m_restoreTool = addTool(QStringLiteral("btnRipristino"), QStringLiteral("Ripristino archivi"),
                            static_cast<int>(Icon::Restore));
    connect(m_restoreTool, &QAction::triggered, this, [this] { m_logic->restoreCommand(); });
    m_transmissionTool = addTool(QStringLiteral("btnTrasmissione"), QStringLiteral("Creazione file trasmissione"),
                                 static_cast<int>(Icon::Transmission));
    connect(m_transmissionTool, &QAction::triggered, this, [this] { m_logic->transmissionCommand(); });
    m_toolBar->addSeparator();

    QAction* calc = addTool(QStringLiteral("btnCalc"), QStringLiteral("Calcolatrice"), static_cast<int>(Icon::Calculator));
    connect(calc, &QAction::triggered, this, [this] { m_logic->calculatorPaste(); });
    QAction* manual =
        addTool(QStringLiteral("btnManuale"), QStringLiteral("Manuale d'Uso"), static_cast<int>(Icon::Manual));
    connect(manual, &QAction::triggered, this, &MainWindow::showManual);
    QAction* about =
        addTool(QStringLiteral("btnAbout"), QStringLiteral("Informazioni su ..."), static_cast<int>(Icon::About));
    connect(about, &QAction::triggered, this, &MainWindow::showAbout);
    QAction* quit = addTool(QStringLiteral("btnFine"), QStringLiteral("Fine programma"), static_cast<int>(Icon::Exit));
    connect(quit, &QAction::triggered, this, &QWidget::close);
}

// Needs m_toolsMenu, which buildMenus() sets, so it works once the window is constructed. The
// returned action has no connection and updateCommands() does not know it; the caller sees to its
// handler and its enabled state.
QAction* MainWindow::addUtilityAction(const QString& text, const QString& objectName, bool separated)
{
    if (separated)
        m_toolsMenu->addSeparator();
    QAction* action = m_toolsMenu->addAction(text);
    action->setObjectName(objectName);
    return action;
}

void MainWindow::buildMenus()
{
    QAction* quit = menuBar()->addAction(QStringLiteral("Esci"));
    quit->setObjectName(QStringLiteral("mnuEsci"));
    connect(quit, &QAction::triggered, this, &QWidget::close);

    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Utilità"));
    tools->setObjectName(QStringLiteral("mnuUtilita"));
    m_toolsMenu = tools;
    m_checksItem = tools->addAction(QStringLiteral("Segnalazioni e Incongruenze"));
    connect(m_checksItem, &QAction::triggered, this, [this] { m_logic->checksCommand(); });
    m_preflightItem = tools->addAction(QStringLiteral("Verifica completa"));
    connect(m_preflightItem, &QAction::triggered, this, [this] { m_logic->preflightCommand(); });
    m_transmissionItem = tools->addAction(QStringLiteral("Crea File da Trasmettere"));
    connect(m_transmissionItem, &QAction::triggered, this, [this] { m_logic->transmissionCommand(); });
    tools->addSeparator();
    m_hideIndexItem = tools->addAction(QStringLiteral("Nascondi indice"));
    m_hideIndexItem->setCheckable(true);
    // A checkable action has already switched when triggered arrives, so `checked` is the new
    // state: ticking the entry passes true and hides the index.
    connect(m_hideIndexItem, &QAction::triggered, this, [this](bool checked) { setIndexHidden(checked); });
    QAction* calc = tools->addAction(QStringLiteral("Calcolatrice"));
    calc->setShortcut(QKeySequence(Qt::Key_F1));
    // F1 opens the calculator from the program's other windows too, not only while this one is
    // active.
    calc->setShortcutContext(Qt::ApplicationShortcut);
    connect(calc, &QAction::triggered, this, [this] { m_logic->calculatorPaste(); });
    tools->addSeparator();
    m_backupItem = tools->addAction(QStringLiteral("Salvataggio archivio"));
    // The menu entry triggers the tool button's action, so both ways share the one connection made
    // in buildToolBar().
    connect(m_backupItem, &QAction::triggered, m_backupTool, &QAction::trigger);
    m_restoreItem = tools->addAction(QStringLiteral("Ripristino archivio"));
    connect(m_restoreItem, &QAction::triggered, m_restoreTool, &QAction::trigger);
    tools->addSeparator();
    m_recoveryItem = tools->addAction(QStringLiteral("Ripristina Tabelle Corrotte"));
    for (QAction* recovery : {m_recoveryItem, m_recoveryTool}) {
        // The hook is looked up at each click, so one set or replaced after construction takes
        // effect without reconnecting. An unset hook does nothing, where calling it would throw.
        connect(recovery, &QAction::triggered, this, [this] {
            if (m_logic->hooks().openRecovery)
                m_logic->hooks().openRecovery();
        });
    }

    QMenu* help = menuBar()->addMenu(QStringLiteral("&?"));
    help->setObjectName(QStringLiteral("mnuAiuto"));
    connect(help->addAction(QStringLiteral("Manuale d'Uso")), &QAction::triggered, this, &MainWindow::showManual);
    connect(help->addAction(QStringLiteral("Informazioni su ...")), &QAction::triggered, this, &MainWindow::showAbout);
    m_webUpdateItem = help->addAction(QStringLiteral("Aggiorna da WEB"));
    connect(m_webUpdateItem, &QAction::triggered, this, [this] {
        if (m_logic->hooks().openWebUpdate)
            m_logic->hooks().openWebUpdate();
    });
    m_mailItem = help->addAction(QStringLiteral("Scrivici..."));
    connect(m_mailItem, &QAction::triggered, this, [this] {
        if (m_logic->hooks().writeToSupport)
            m_logic->hooks().writeToSupport();
    });
}

void MainWindow::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setSizeGripEnabled(false);
    m_statusCaption = statusPanel(bar, QStringLiteral("sbCaption"), STATUS_CAPTION_WIDTH);
    m_statusCaption->setText(texts::statusCaption());
    m_statusDate = statusPanel(bar, QStringLiteral("sbDate"), STATUS_DATE_WIDTH);
    m_statusEntity = statusPanel(bar, QStringLiteral("sbEntity"), STATUS_ENTITY_WIDTH);
    bar->addWidget(m_statusCaption);
    bar->addWidget(m_statusDate);
    bar->addWidget(m_statusEntity);
}

// Sets all the ways to one command together: tool button, menu entry and, for checks and
// transmission, the button in the index panel. Checks, preflight and transmission ask the logic
// whether they are available; the others depend only on whether their hook is set. A new way to an
// existing command belongs in the matching loop, or its state will drift from the rest.
void MainWindow::updateCommands()
{
    const MainWindowLogic::Hooks& hooks = m_logic->hooks();
    const bool checks = m_logic->checksAvailable();
    const bool transmission = m_logic->transmissionAvailable();
    for (QAction* a : {m_checksTool, m_checksItem})
        a->setEnabled(checks);
    m_index->checksButton()->setEnabled(checks);
    for (QAction* a : {m_preflightTool, m_preflightItem})
        a->setEnabled(m_logic->preflightAvailable());
    for (QAction* a : {m_transmissionTool, m_transmissionItem})
        a->setEnabled(transmission);
    m_index->transmissionButton()->setEnabled(transmission);
    for (QAction* a : {m_backupTool, m_backupItem})
        a->setEnabled(static_cast<bool>(hooks.backupArchive));
    for (QAction* a : {m_restoreTool, m_restoreItem})
        a->setEnabled(static_cast<bool>(hooks.restoreArchive));
    for (QAction* a : {m_recoveryTool, m_recoveryItem})
        a->setEnabled(static_cast<bool>(hooks.openRecovery));
    m_webUpdateItem->setEnabled(static_cast<bool>(hooks.openWebUpdate));
    m_mailItem->setEnabled(static_cast<bool>(hooks.writeToSupport));
    // The panel gets the hook itself, even an empty one, so an earlier hook does not linger there.
    m_panel->setWriteToSupport(hooks.writeToSupport);
}

// The one place that shows or hides the index, so that the panel, the menu tick and the two tool
// buttons agree whichever of them was used.
void MainWindow::setIndexHidden(bool hidden)
{
    m_index->setVisible(!hidden);
    m_hideIndexItem->setChecked(hidden);
    m_indexTool->setChecked(!hidden);
    m_fullTool->setChecked(hidden);
}

// Reads the tick rather than the panel's visibility, since isVisible() is also false while the
// main window itself is not shown.
bool MainWindow::isIndexHidden() const
{
    return m_hideIndexItem->isChecked();
}

// The program folder's copy wins over the installed one. When neither exists the program folder's
// path is returned, so the result may name a missing file and callers that care must check.
QString MainWindow::shippedFilePath(const QString& name) const
{
    const QString own = m_folder.path(name);
    if (QFile::exists(own))
        return own;
    const QString installed = base::ProgramFolder(m_folder.installDir()).path(name);
    return QFile::exists(installed) ? installed : own;
}

void MainWindow::showInformationPanel()
{
    m_panel->show();
    // The panel shares the work area with the item windows and could lie beneath one of them.
    m_panel->raise();
}

void MainWindow::hideInformationPanel()
{
    m_panel->hide();
}

// Shortens the entity's text with an ellipsis when it is too long for its panel; the tool tip
// keeps the full text.
void MainWindow::showStatus(const QString& ente, const QDate& today)
{
    m_statusDate->setText(base::formatDate(today));
    const QString text = texts::statusEntity(ente);
    // The room inside frame and margins, less 2 pixels to spare. Of the 300 pixels, the two 4
    // pixel margins leave 292, so the text gets at most 290, less the frame.
    const int room = m_statusEntity->contentsRect().width() - 2;
    m_statusEntity->setText(m_statusEntity->fontMetrics().elidedText(text, Qt::ElideRight, room));
    m_statusEntity->setToolTip(text);
}

void MainWindow::selectTreeNode(int nodeIndex)
{
    m_index->selectNode(nodeIndex);
}

void MainWindow::closeMainWindow()
{
    // Called from inside the activation steps: close once they have returned.
    QTimer::singleShot(0, this, &QWidget::close);
}

std::optional<double> MainWindow::runCalculator()
{
    return CalculatorDialog::run(this);
}

// Switches the three containers and leaves the actions' own states alone, so after enabling, a
// command that updateCommands() turned off is still off. The window itself stays enabled and can
// be closed meanwhile.
void MainWindow::setCommandsEnabled(bool enabled)
{
    menuBar()->setEnabled(enabled);
    m_toolBar->setEnabled(enabled);
    m_splitter->setEnabled(enabled);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Show events also come when a hidden or minimised window returns; the start-up steps must run
    // only for the first.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // Nothing of the window answers before the login has succeeded.
    if (m_startup)
        setCommandsEnabled(false);
    // The window paints first; the start-up questions come on top of it.
    QTimer::singleShot(0, this, &MainWindow::runFirstShow);
}

// Runs from the event loop, after showEvent() has returned. With a start-up object it performs the
// two steps in order, and the commands come back only if the login succeeded.
void MainWindow::runFirstShow()
{
    // close() deletes a widget that has Qt::WA_DeleteOnClose, so the pointer is not kept past it.
    if (m_splash) {
        m_splash->close();
        m_splash = nullptr;
    }
    // Without start-up steps the commands were never disabled. The information panel appears only
    // if no item has been opened in the meantime, as it would cover it.
    if (!m_startup) {
        if (!m_logic->anyItemShown())
            showInformationPanel();
        return;
    }
    m_startup->firstShow(*m_logic, *this);
    // Asks for the focus back after the first step, so that the second one starts with this window
    // active.
    activateWindow();
    m_startup->activated(*m_logic, *this);
    setCommandsEnabled(m_startup->loggedIn());
}

// The menu's Esci, the tool bar's Fine programma, closeMainWindow() and the title bar all end up
// here. A start-up object, when set, is asked in place of the logic; a refusal ignores the event
// and the window stays open.
void MainWindow::closeEvent(QCloseEvent* event)
{
    const bool close = m_startup ? m_startup->closeRequested(*m_logic) : m_logic->closeRequested();
    if (!close) {
        event->ignore();
        return;
    }
    // Done only once the close is agreed, so a refused close leaves the help open.
    m_help->close();
    event->accept();
    // Without a login the program ends here, whatever other window may still be open.
    if (m_logic->endingWithoutLogin())
        QCoreApplication::exit(0);
}

void MainWindow::openCircular(const QString& fileName)
{
    const QString path = shippedFilePath(fileName);
    // Needed because shippedFilePath() returns a path even when the file is in neither folder. The
    // warning gives the bare file name, not that path.
    if (!QFile::exists(path)) {
        m_prompter.message(QStringLiteral("Il file ") + fileName +
                               QStringLiteral(" non si trova nella cartella del programma."),
                           base::Prompter::Icon::Warning);
        return;
    }
    // A viewer that does not open the circular is told, not taken for success.
    base::openDocument(*m_opener, m_prompter, path);
}

// A missing help file is not checked for here: the help window gets whatever path
// shippedFilePath() returns.
void MainWindow::showHelp(const QString& helpFileName, int context)
{
    if (context == 0)
        m_help->showContents(shippedFilePath(helpFileName));
    else
        m_help->showTopic(shippedFilePath(helpFileName), context);
}

void MainWindow::showManual()
{
    showHelp(texts::manualFile());
}

void MainWindow::showAbout()
{
    // Lives on the stack: exec() blocks until the box is closed, and the box is destroyed on
    // return.
    AboutBox box(this);
    box.exec();
}

} // namespace app::ui
