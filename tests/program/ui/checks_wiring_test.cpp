#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/main_window_logic.h"
#include "app/folder_access.h"
#include "app/startup.h"
#include "app/ui/main_window.h"
#include "base/ui/qt_prompter.h"
#include "checks/ui/findings_dialog.h"
#include "grid/workbook.h"
#include "net/mail_composer.h"
#include "net/mailer.h"
#include "program/ui/checks_wiring.h"
#include "program/ui/form_wiring.h"
#include "program/ui/table_wiring.h"
#include "store/catalogue.h"
#include "store/reference_db.h"
#include "support/recording_opener.h"
#include "support/survey_dataset.h"
#include "support/temp_program_folder.h"

namespace {

class NoMail : public net::MailComposer
{
public:
    net::MailResult compose(const net::MailMessage&) override { return {net::MailResult::Kind::Handed, 0}; }
};

/// The sample return with one value of Table 1 changed, so that the check run finds a
/// blocking inconsistency in it.
void writeReturnWithAFinding(const base::ProgramFolder& folder)
{
    testsupport::writeSurveyDataset(folder);
    grid::Workbook table;
    const QString path = folder.path(QStringLiteral("Tab1.vts"));
    table.ReadWorkbook(path);
    table.SetCellNumber(11, 3, table.CellNumber(11, 3) + 5);
    table.WriteWorkbook(path, grid::FILE_TYPE_VTS);
}

} // namespace

// The findings window is not built with the main window: the first check run that reports
// builds it, wired to open the table of a finding in the main window.
TEST(ChecksWiring, TheFirstReportBuildsTheFindingsWindowAndAFindingOpensItsTable)
{
    testsupport::TempProgramFolder tmp;
    writeReturnWithAFinding(tmp.folder());
    store::SurveyState state;
    base::ui::QtPrompter prompter;
    store::ReferenceDb reference(tmp.folder());
    reference.open();
    app::FolderAccess access(tmp.folder(), app::FolderUse::Write);
    app::Startup startup(prompter, state, access);
    ASSERT_TRUE(startup.loadSettings(QDate(2017, 3, 5)));
    program::Context context{access, tmp.folder(), prompter, state, reference, startup};
    program::FormWindows forms(context);
    app::ui::MainWindow::ItemWindowFactory factory;
    factory.form = [&forms](app::ui::MainWindow& main, QWidget* workArea, int code) {
        return forms.create(main, workArea, code);
    };
    factory.table = [&context](app::ui::MainWindow& main, QWidget* workArea) {
        return program::createTableWindow(context, main, workArea);
    };
    app::ui::MainWindow main(state, tmp.folder(), factory);
    prompter.setParent(&main);
    NoMail composer;
    testsupport::RecordingOpener folders;
    net::Mailer mailer(composer, prompter, state, startup.installation(), folders);
    program::ChecksAndTransmission checks(context, main, mailer);
    EXPECT_EQ(main.findChild<checks::ui::FindingsDialog*>(), nullptr);

    // Message boxes are answered; the findings window's first finding is opened with "Apri".
    QStringList messages;
    QStringList findings;
    bool clicked = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages << box->text();
            box->accept();
        } else if (auto* window = qobject_cast<checks::ui::FindingsDialog*>(modal)) {
            if (clicked) {
                window->reject(); // "Apri" opened nothing
                return;
            }
            clicked = true;
            findings = window->lines();
            // Clicked from the event loop: what the click opens may wait for this timer in turn.
            QMetaObject::invokeMethod(window->findChild<QPushButton*>(QStringLiteral("btnApri")), "click",
                                      Qt::QueuedConnection);
        } else if (modal) {
            modal->close();
        }
    });
    answer.start(20);
    EXPECT_TRUE(main.logic().hooks().runChecks());
    answer.stop();

    ASSERT_NE(main.findChild<checks::ui::FindingsDialog*>(), nullptr);
    ASSERT_FALSE(findings.isEmpty());
    EXPECT_TRUE(findings.first().startsWith(QStringLiteral("Squadratura n. 1"))) << findings.first().toStdString();
    EXPECT_TRUE(messages.contains(QStringLiteral("Trovate incongruenze di cui alcune bloccati")));
    const store::TableDef* table1 = store::catalogue::byTableName(QStringLiteral("Tab1"));
    ASSERT_NE(table1, nullptr);
    EXPECT_EQ(main.logic().currentItem(), table1->itemCode);
}
