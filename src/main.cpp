#include <memory>

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QNetworkProxyFactory>
#include <QScreen>
#include <QTranslator>

#include "app/archive_backup.h"
#include "app/engines.h"
#include "app/login_logic.h"
#include "app/main_window_logic.h"
#include "app/restore_journal.h"
#include "app/startup.h"
#include "app/ui/artwork.h"
#include "app/ui/form_item_window.h"
#include "app/ui/login_dialog.h"
#include "app/ui/main_window.h"
#include "app/ui/splash_screen.h"
#include "app/ui/spot_box.h"
#include "base/desktop_opener.h"
#include "base/error.h"
#include "base/folder_lock.h"
#include "base/program_folder.h"
#include "base/shipped_files.h"
#include "base/ui/qt_prompter.h"
#include "checks/ui/findings_dialog.h"
#include "tables/contract_code.h"
#include "tables/previous_year_import.h"
#include "tables/table_recovery.h"
#include "tables/table_window_logic.h"
#include "tables/ui/check_list_dialog.h"
#include "transmit/ui/transmit_dialog.h"
#include "forms/institution_lookup.h"
#include "forms/ui/cococo_form_widget.h"
#include "forms/ui/general_form_widget.h"
#include "forms/ui/si1a_conv_form_widget.h"
#include "forms/ui/si1a_form_widget.h"
#include "net/mail_composer.h"
#include "net/mailer.h"
#include "net/ui/invio_dialog.h"
#include "net/ui/www_update_dialog.h"
#include "store/entity_code.h"
#include "store/contract_info.h"
#include "store/entity_settings.h"
#include "store/reference_db.h"
#include "store/survey_state.h"
#include "tables/ui/table_window.h"

namespace {

/// The general form's Belfiore look-up over the institutions table.
class ReferenceInstitutions : public forms::InstitutionLookup
{
public:
    explicit ReferenceInstitutions(const store::ReferenceDb& db)
        : m_db(db)
    {
    }
    std::optional<QString> codeForCadastral(const QString& belfiore) override { return m_db.igopCode(belfiore); }

private:
    const store::ReferenceDb& m_db;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Conto Annuale"));
    QApplication::setWindowIcon(app::ui::artwork::applicationIcon());
    // Italian everywhere, whatever the system says: the standard buttons read "Sì", "No", "Annulla".
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Italian), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    QStringList args = QApplication::arguments();
    args.removeFirst();
    const base::ProgramFolder folder = base::ProgramFolder::fromArguments(args, QApplication::applicationDirPath());
    base::ui::QtPrompter prompter;
    // The folder's lock, held until the program ends: a second copy of the program on the
    // same folder would overwrite this one's files.
    std::unique_ptr<base::FolderLock> folderLock;
    try {
        folderLock = std::make_unique<base::FolderLock>(folder);
        // An archive restore cut short (a crash, a power cut) is completed or undone before
        // anything reads the folder; only the holder of the lock may touch its files.
        for (const QString& note : app::RestoreJournal::recover(folder))
            prompter.message(note, base::Prompter::Icon::Information);
    } catch (const base::Error& e) {
        prompter.message(e.userText(), base::Prompter::Icon::Error);
        return 1;
    }

    auto* splash = new app::ui::SplashScreen;
    splash->showAndPaint();

    try {
        // A program folder chosen with --dir receives the shipped files it lacks.
        base::layOutProgramFolder(folder);
    } catch (const base::Error& e) {
        splash->close();
        prompter.message(e.userText(), base::Prompter::Icon::Error);
        return 1;
    }

    store::SurveyState state;
    app::ui::MainWindow* window = nullptr;
    app::Startup::Hooks hooks;
    store::ReferenceDb reference(folder);
    hooks.openReferenceDatabase = [&reference] { reference.open(); };
    hooks.askUpdateCheck = [&window] { return app::ui::SpotBox::ask(window); };
    app::Startup startup(prompter, state, folder, hooks);
    auto saveEntity = [&] {
        try {
            store::SaveEntitySettings(state, folder);
        } catch (const base::Error& e) {
            prompter.message(e.userText(), base::Prompter::Icon::Error);
        }
    };
    startup.hooks().login = [&] {
        app::LoginLogic logic(state, prompter);
        app::ui::LoginDialog dialog(logic, startup.installation().firstAccessHint, window);
        if (!dialog.run())
            return app::Startup::LoginResult::Failed;
        return dialog.mustChange() ? app::Startup::LoginResult::SucceededMustChangePassword
                                   : app::Startup::LoginResult::Succeeded;
    };
    startup.hooks().changePassword = [&] {
        app::ChangePasswordLogic logic(state, prompter, saveEntity);
        app::ui::ChangePasswordDialog dialog(logic, window);
        dialog.run();
    };

    if (!startup.loadSettings()) {
        splash->close();
        return 1;
    }

    ReferenceInstitutions institutions(reference);
    std::vector<std::unique_ptr<app::ui::FormItemWindow>> formWindows;
    app::ui::MainWindow::ItemWindowFactory factory;
    factory.form = [&](app::ui::MainWindow& main, QWidget* workArea, int code) -> app::ItemWindow* {
        forms::ui::FormWidget* form = nullptr;
        switch (code) {
        case 1:
            form = new forms::ui::GeneralFormWidget(state, folder, prompter, institutions,
                                                    [&] { return store::entityCode(state, prompter); }, workArea);
            break;
        case 30:
            form = new forms::ui::CoCoCoFormWidget(state, folder, prompter, workArea);
            break;
        case 31:
            form = new forms::ui::Si1aFormWidget(state, folder, prompter, workArea);
            break;
        case 33:
            form = new forms::ui::Si1aConvFormWidget(state, folder, prompter, workArea);
            break;
        default:
            return nullptr;
        }
        form->hide();
        QObject::connect(form, &forms::ui::FormWidget::closed, &main, [&main] { main.logic().itemClosed(); });
        QObject::connect(form, &forms::ui::FormWidget::saved, &main,
                         [&main, &state] { main.showStatus(state.text(QStringLiteral("ENTE")), QDate::currentDate()); });
        QObject::connect(form, &forms::ui::FormWidget::helpRequested, &main,
                         [&main](const QString& file, int context) { main.showHelp(file, context); });
        formWindows.push_back(std::make_unique<app::ui::FormItemWindow>(form));
        return formWindows.back().get();
    };
    factory.table = [&](app::ui::MainWindow& main, QWidget* workArea) -> app::TableItemWindow* {
        auto* table = new tables::ui::TableWindow(main.prompter(), state, folder, workArea);
        table->setOnClosed([&main] { main.logic().itemClosed(); });
        table->setOpenItem([&main](int code) { main.logic().openItem(code); });
        table->setImportPreviousYear([table, &main, &folder] {
            tables::TableWindowLogic& logic = table->logic();
            const QString previous = QDir(folder.previousYearDir()).filePath(logic.table().fileName);
            if (tables::importPreviousYear(logic.sheet(), logic.tag(), previous, main.prompter()))
                logic.markChanged();
        });
        // The chooser keeps its ticks from one use to the next.
        QStringList codeTexts;
        for (const tables::ContractCode& code : tables::contractCodes())
            codeTexts << code.listText;
        auto chosen = std::make_shared<int>(-1);
        auto* chooser = new tables::ui::CheckListDialog(
            QStringLiteral("Codice Contratto"), codeTexts, QStringLiteral("Seleziona"), QStringLiteral("Chiudi"),
            [&main, chosen](const std::vector<int>& ticked) {
                const std::optional<int> one = tables::selectContractCode(ticked, main.prompter());
                *chosen = one.value_or(-1);
                return one.has_value();
            },
            &main);
        chooser->setObjectName(QStringLiteral("TFormCodiceContratto"));
        table->setChooseContractCode([table, chooser, chosen] {
            if (chooser->exec() != QDialog::Accepted || *chosen < 0)
                return;
            table->logic().markChanged();
            tables::writeContractCode(table->logic().sheet(), tables::contractCodes()[static_cast<std::size_t>(*chosen)]);
        });
        QObject::connect(table, &tables::ui::TableWindow::helpRequested, &main,
                         [&main](const QString& file, int context) { main.showHelp(file, context); });
        QObject::connect(table, &tables::ui::TableWindow::calculatorRequested, &main,
                         [&main] { main.logic().calculatorPaste(); });
        return table;
    };
    app::ui::MainWindow mainWindow(state, folder, factory);
    window = &mainWindow;
    prompter.setParent(&mainWindow);
    // The update goes through the system's proxy, as the browser does.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    mainWindow.logic().hooks().openWebUpdate = [&] {
        net::ui::WwwUpdateDialog::run(window, prompter, startup.installation());
    };
    const std::unique_ptr<net::MailComposer> mailComposer = net::createSystemMailComposer();
    const std::unique_ptr<base::DesktopOpener> folderOpener = base::createSystemOpener();
    net::Mailer mailer(*mailComposer, prompter, state, startup.installation(), *folderOpener);
    mainWindow.logic().hooks().writeToSupport = [&mailer] { mailer.writeToSupport(); };
    // The same web-update dialog as the menu's "Aggiorna da WEB"; without it there is no prompt.
    startup.hooks().openWebUpdate = mainWindow.logic().hooks().openWebUpdate;

    app::ArchiveBackup archive(folder, prompter,
                               {[&reference] { reference.close(); },
                                [&] {
                                    try {
                                        reference.open();
                                    } catch (const base::Error& e) {
                                        prompter.message(e.userText(), base::Prompter::Icon::Error);
                                    }
                                },
                                [&] {
                                    // The restored settings replace the ones read at start, so the
                                    // next write of Ente.ini keeps them.
                                    try {
                                        store::LoadEntitySettings(state, folder, startup.installation());
                                        store::LoadContractInfo(state, folder);
                                    } catch (const base::Error& e) {
                                        prompter.message(e.userText(), base::Prompter::Icon::Error);
                                    }
                                },
                                {}});
    checks::ui::FindingsDialog findingsDialog(&mainWindow);
    const auto checkRunner = app::makeCheckRunner(state, folder, reference, prompter,
                                                  [&findingsDialog](const QStringList& lines) {
                                                      findingsDialog.showFindings(lines);
                                                  });
    transmit::ui::TransmitDialog transmitDialog(folder.path(QStringLiteral("invio")), &mainWindow);
    app::TransmissionEngine transmission(
        state, folder, startup.installation(), reference, *checkRunner, prompter,
        [&transmitDialog](int maximum) { transmitDialog.setProgressRange(maximum); },
        [&transmitDialog](int position) { transmitDialog.setProgress(position); });
    transmitDialog.setBuilder(&transmission.builder());
    transmitDialog.setSend([&](const QString& archivePath) {
        net::ui::InvioDialog::offer(&transmitDialog, mailer, prompter, archivePath);
    });
    auto& shellHooks = mainWindow.logic().hooks();
    shellHooks.runChecks = [&checkRunner] { return checkRunner->RunChecks(); };
    shellHooks.blockingErrors = [&checkRunner] { return checkRunner->BlockingErrors(); };
    shellHooks.openTransmission = [&] {
        // A run that stopped on an unreadable table has shown why; there is nothing to build from.
        if (!checkRunner->lastRunFailed())
            transmitDialog.exec();
    };
    tables::TableRecovery recovery(folder, prompter);
    QStringList recoveryTexts;
    for (const tables::RecoveryItem& item : tables::recoveryItems())
        recoveryTexts << item.text;
    tables::ui::CheckListDialog recoveryDialog(
        QStringLiteral("Recupero Tabella Corrotta"), recoveryTexts, QStringLiteral("Recupera"),
        QStringLiteral("Chiudi"),
        [&recovery](const std::vector<int>& ticked) {
            const bool closeAfter = recovery.closeAfterRecover();
            recovery.recover(ticked);
            return closeAfter;
        },
        &mainWindow);
    recoveryDialog.setObjectName(QStringLiteral("TRecuperoTab"));
    shellHooks.openRecovery = [&] {
        recoveryDialog.untickAll();
        recoveryDialog.exec();
    };
    mainWindow.logic().hooks().backupArchive = [&archive] { archive.backup(); };
    mainWindow.logic().hooks().restoreArchive = [&archive] { archive.restore(); };
    mainWindow.updateCommands();

    if (!startup.openReferenceDatabase()) {
        splash->close();
        return 1;
    }

    mainWindow.setStartup(&startup);
    mainWindow.setSplash(splash);
    // Start from the whole screen, so that the window fills it even where no window manager
    // honours the maximized state.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        mainWindow.setGeometry(screen->availableGeometry());
    mainWindow.showMaximized();
    return QApplication::exec();
}
