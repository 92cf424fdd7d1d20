/*
 * Runs the real main window and login dialog in the Qt event loop and checks that a failed login
 * ends the program, however the user leaves the dialog. The window carries out the start-up itself
 * once it is shown, and its modal dialogs block the code that opened them. A repeating timer
 * therefore calls the driver, which finds the active dialog and queues an answer to it. The checks
 * run after the event loop has ended.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "app/item_window.h"
#include "app/login_logic.h"
#include "app/folder_access.h"
#include "app/startup.h"
#include "app/ui/login_dialog.h"
#include "app/ui/main_window.h"
#include "app/ui/spot_box.h"
#include "stand_in_item_windows.h"
#include "support/temp_program_folder.h"

using app::Startup;
using app::ui::MainWindow;

namespace {

/// The general form of a new entity: it holds changes as soon as it is loaded.
class ChangedGeneralForm : public app::ItemWindow
{
public:
    void show() override { m_shown = true; }
    void hide() override { m_shown = false; }
    bool isShown() const override { return m_shown; }
    bool load() override
    {
        // Loading alone makes the form modified, so a close has changes it could ask about or
        // save.
        modified = true;
        return true;
    }
    bool isModified() const override { return modified; }
    bool save() override
    {
        ++saves;
        modified = false;
        return true;
    }
    void discard() override { modified = false; }

    bool modified = false;
    int saves = 0;

private:
    bool m_shown = false;
};

/// How the user leaves the login dialog.
enum class LoginEnd { ThreeWrongPasswords, Annulla, Escape, CloseBox };

/// Answers whatever modal window the start-up shows, as a user who never knows the
/// password and presses "Annulla" (or Escape, or "No") on every question.
class Driver
{
public:
    explicit Driver(LoginEnd end)
        : m_end(end)
    {
    }

    void step(MainWindow& window)
    {
        // Checked on every tick and never reset, so even a short moment with the menus enabled is
        // caught.
        if (window.isVisible() && window.menuBar()->isEnabled())
            usableWithoutLogin = true;
        QWidget* modal = QApplication::activeModalWidget();
        // One answer at a time: further ticks do nothing until the queued one has started.
        if (!modal || m_pending)
            return;
        // The answer runs after this tick has returned: a box it opens runs an event loop of
        // its own, in which the ticks must go on.
        m_pending = true;
        // The dialog may be gone before the answer runs; the QPointer is then null and the answer
        // is skipped.
        QTimer::singleShot(0, QCoreApplication::instance(), [this, target = QPointer<QWidget>(modal)] {
            // Cleared before answering, not after. Clicking OK on a wrong password can open a
            // message box and return only once that box is closed, and a later tick must be free
            // to answer it.
            m_pending = false;
            if (target)
                answer(target);
        });
    }

    QStringList shown;
    bool usableWithoutLogin = false;

private:
    void answer(QWidget* modal)
    {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            shown << box->text();
            // The order is the rule: the most negative button present wins. A box with Yes and No
            // gets No, and a box with only OK gets OK.
            for (QMessageBox::StandardButton b : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Ok}) {
                if (QAbstractButton* button = box->button(b)) {
                    button->click();
                    return;
                }
            }
            return;
        }
        if (modal->objectName() == QStringLiteral("TdlgUserLogin")) {
            leaveLogin(*modal);
            return;
        }
        // The update prompt and any other dialog: Escape.
        pressEscape(*modal);
    }

    static void pressEscape(QWidget& widget)
    {
        // Sent straight to the dialog, so the result does not depend on which widget has the
        // keyboard focus.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&widget, &press);
    }

    void leaveLogin(QWidget& dialog)
    {
        switch (m_end) {
        // Makes one attempt per call. The dialog stays open after a wrong password, so later ticks
        // come back here for the second and third attempts.
        case LoginEnd::ThreeWrongPasswords: {
            dialog.findChild<QLineEdit*>(QStringLiteral("edtPassword"))->setText(QStringLiteral("sbagliata"));
            for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
                if (button->text() == QStringLiteral("OK"))
                    button->click();
            }
            return;
        }
        case LoginEnd::Annulla:
            for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
                if (button->text() == QStringLiteral("Annulla"))
                    button->click();
            }
            return;
        case LoginEnd::Escape:
            pressEscape(dialog);
            return;
        case LoginEnd::CloseBox:
            // Goes through the close event, as the box in the title bar does.
            dialog.close();
            return;
        }
    }

    LoginEnd m_end;
    bool m_pending = false;
};

TEST(StartupUi, AFailedLoginEndsTheProgramWhateverTheAnswers)
{
    struct Case
    {
        const char* name;
        LoginEnd end;
    };
    const Case cases[] = {{"three wrong passwords", LoginEnd::ThreeWrongPasswords},
                          {"Annulla", LoginEnd::Annulla},
                          {"Escape", LoginEnd::Escape},
                          {"close box", LoginEnd::CloseBox}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempProgramFolder folder;
        // A new entity: not classified, no name; the general form opens before the login.
        folder.writeFile(QStringLiteral("Ente.ini"), "[REGISTRAZIONE]\nINTERNALVERSION=2004567\n");
        store::SurveyState state;
        // Declared before the window, so it outlives the window that uses it.
        ChangedGeneralForm general;
        MainWindow window(state, folder.folder(), apptest::standInFactory([&general](int code) -> app::ItemWindow* {
                              return code == 1 ? &general : nullptr;
                          }));
        app::FolderAccess access(folder.folder(), app::FolderUse::Write);
        // Uses the window's own prompter, so messages appear as real boxes that the driver has to
        // answer.
        Startup startup(window.prompter(), state, access);
        int webUpdates = 0;
        startup.hooks().askUpdateCheck = [&window] { return app::ui::SpotBox::ask(&window); };
        startup.hooks().openWebUpdate = [&webUpdates] { ++webUpdates; };
        startup.hooks().login = [&] {
            app::LoginLogic logic(state, window.prompter());
            app::ui::LoginDialog dialog(logic, startup.installation().firstAccessHint, &window);
            return dialog.run() ? Startup::LoginResult::Succeeded : Startup::LoginResult::Failed;
        };
        ASSERT_TRUE(startup.loadSettings());
        const QByteArray enteIni = folder.readFile(QStringLiteral("Ente.ini"));
        // The hooks and settings have to be complete by now, because showing the window sets the
        // start-up going.
        window.setStartup(&startup);

        Driver driver(c.end);
        QTimer ticks;
        QObject::connect(&ticks, &QTimer::timeout, &window, [&] { driver.step(window); });
        // The timer also fires inside the event loops of modal dialogs, which is what lets the
        // driver reach them.
        ticks.start(10);
        bool timedOut = false;
        // Ends a start that hangs, with an exit code other than 0. The window is the context
        // object, so the timer is dropped with it and cannot touch timedOut after this case is
        // over.
        QTimer::singleShot(30000, &window, [&timedOut] {
            timedOut = true;
            QCoreApplication::exit(1);
        });
        window.show();
        const int exitCode = QApplication::exec();
        ticks.stop();

        EXPECT_FALSE(timedOut);
        EXPECT_EQ(exitCode, 0);
        EXPECT_FALSE(window.isVisible());
        EXPECT_FALSE(startup.loggedIn());
        EXPECT_FALSE(driver.usableWithoutLogin);
        // The driver presses Escape on the update prompt, which must not count as a yes.
        EXPECT_EQ(webUpdates, 0);
        EXPECT_EQ(general.saves, 0);
        EXPECT_EQ(folder.readFile(QStringLiteral("Ente.ini")), enteIni);
        // No message may speak of modified data, since a user who never logged in is not to be
        // asked about saving.
        for (const QString& text : driver.shown)
            EXPECT_FALSE(text.contains(QStringLiteral("modificato"))) << text.toStdString();
        if (c.end == LoginEnd::ThreeWrongPasswords) {
            ASSERT_FALSE(driver.shown.isEmpty());
            EXPECT_EQ(driver.shown.constLast(),
                      QStringLiteral("Eseguiti i tre tentativi di accesso. Il programma verrà chiuso."));
            // The closing message comes once, not again for each step of the shutdown.
            EXPECT_EQ(driver.shown.count(driver.shown.constLast()), 1);
        }
    }
}

} // namespace
