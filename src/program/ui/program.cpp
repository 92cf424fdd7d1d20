#include "program/ui/program.h"

#include <QApplication>
#include <QCoreApplication>
#include <QScreen>

#include "app/folder_access.h"
#include "app/startup.h"
#include "app/ui/main_window.h"
#include "app/ui/splash_screen.h"
#include "app/ui/spot_box.h"
#include "base/error.h"
#include "base/shipped_files.h"
#include "program/ui/history_wiring.h"
#include "program/ui/archive_wiring.h"
#include "program/ui/checks_wiring.h"
#include "program/ui/context.h"
#include "program/ui/form_wiring.h"
#include "program/ui/inspect_wiring.h"
#include "program/ui/reference_wiring.h"
#include "program/ui/spreadsheets_wiring.h"
#include "program/ui/session_wiring.h"
#include "program/ui/table_wiring.h"
#include "program/ui/update_wiring.h"
#include "store/reference_db.h"

namespace program {

Program::Program(QStringList arguments, const QString& installDir)
    : m_folder(base::ProgramFolder::fromArguments(arguments, installDir))
{
}

Program::~Program() = default;

int Program::run()
{
    if (!start())
        return 1;
    // Start from the whole screen, so that the window fills it even where no window manager
    // honours the maximized state.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        m_mainWindow->setGeometry(screen->availableGeometry());
    m_mainWindow->showMaximized();
    // The start-up benchmark (bench/startup_bench.cpp) times the start up to the painted
    // main window: with CONTOANNUALE_QUIT_WHEN_SHOWN set the program ends there, before
    // the start-up questions.
    if (qEnvironmentVariableIsSet("CONTOANNUALE_QUIT_WHEN_SHOWN")) {
        m_mainWindow->repaint();
        return 0;
    }
    return QApplication::exec();
}

bool Program::start()
{
    // The folder is held for writing until the program ends: a second copy of the program
    // on the same folder would overwrite this one's files. An archive restore cut short (a
    // crash, a power cut) is completed or undone before anything reads the folder.
    try {
        app::FolderAccess::Options options;
        options.saveCause = QStringLiteral("Salva");
        // The history reports from its own thread; the message is shown from the window's.
        options.report = [&prompter = m_prompter](const QString& text) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [&prompter, text] { prompter.message(text, base::Prompter::Icon::Warning); }, Qt::QueuedConnection);
        };
        m_access = std::make_unique<app::FolderAccess>(m_folder, app::FolderUse::Write, std::move(options));
    } catch (const base::Error& e) {
        m_prompter.message(e.userText(), base::Prompter::Icon::Error);
        return false;
    }

    auto* splash = new app::ui::SplashScreen;
    splash->showAndPaint();
    try {
        // A program folder chosen with --dir receives the shipped files it lacks.
        base::layOutProgramFolder(m_folder);
    } catch (const base::Error& e) {
        splash->close();
        m_prompter.message(e.userText(), base::Prompter::Icon::Error);
        return false;
    }

    m_reference = std::make_unique<store::ReferenceDb>(m_folder);
    app::Startup::Hooks hooks;
    hooks.openReferenceDatabase = [reference = m_reference.get()] { reference->open(); };
    hooks.askUpdateCheck = [this] { return app::ui::SpotBox::ask(m_window); };
    m_startup = std::make_unique<app::Startup>(m_prompter, m_state, *m_access, hooks);
    m_context = std::make_unique<Context>(Context{*m_access, m_folder, m_prompter, m_state, *m_reference, *m_startup});
    wireSession(*m_context, m_window);

    if (!m_startup->loadSettings()) {
        splash->close();
        return false;
    }

    build();

    if (!m_startup->openReferenceDatabase()) {
        splash->close();
        return false;
    }
    m_mainWindow->setStartup(m_startup.get());
    m_mainWindow->setSplash(splash);
    return true;
}

void Program::build()
{
    Context& context = *m_context;
    m_history = std::make_unique<VersionHistory>(context);
    m_forms = std::make_unique<FormWindows>(context);
    app::ui::MainWindow::ItemWindowFactory factory;
    factory.table = [&context](app::ui::MainWindow& main, QWidget* workArea) {
        return createTableWindow(context, main, workArea);
    };
    factory.form = [forms = m_forms.get()](app::ui::MainWindow& main, QWidget* workArea, int code) {
        return forms->create(main, workArea, code);
    };
    m_mainWindow = std::make_unique<app::ui::MainWindow>(m_state, m_folder, factory);
    m_window = m_mainWindow.get();
    m_history->addToMainWindow(*m_mainWindow);
    m_prompter.setParent(m_window);

    m_updateAndMail = std::make_unique<UpdateAndMail>(context, *m_mainWindow);
    m_archive = std::make_unique<ArchiveAndRecovery>(context, *m_mainWindow);
    m_checks = std::make_unique<ChecksAndTransmission>(context, *m_mainWindow, m_updateAndMail->mailer());
    m_fileViewer = std::make_unique<FileViewer>(context, *m_mainWindow, m_checks->transmitDialog());
    wireReferenceAmounts(context, *m_mainWindow);
    wireSpreadsheets(context, *m_mainWindow);
    m_mainWindow->updateCommands();
}

} // namespace program
