#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "checks/ui/findings_dialog.h"
#include "transmit/ui/transmit_dialog.h"

namespace {

/// Runs `check` once the modal dialog is up, then closes it.
void whileShown(QDialog& dialog, const std::function<void()>& check)
{
    QTimer::singleShot(0, &dialog, [&dialog, check] {
        check();
        dialog.reject();
    });
}

} // namespace

TEST(FindingsDialog, ShowsOneFindingPerLineAndPrintsThem)
{
    checks::ui::FindingsDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Squadrature e/o incongruenze riscontrate"));
    const QStringList lines{QStringLiteral("Squadratura n. 1 <DIRIGENTE>"), QStringLiteral("Incongruenza 9 - Tabella 15.1")};
    whileShown(dialog, [&] { EXPECT_TRUE(dialog.isVisible()); });
    dialog.showFindings(lines);
    EXPECT_EQ(dialog.lines(), lines);
    EXPECT_NE(dialog.findChild<QPushButton*>(QStringLiteral("btnStampa")), nullptr);

    QTemporaryDir tmp;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(tmp.filePath(QStringLiteral("findings.pdf")));
    dialog.printTo(printer);
    EXPECT_GT(QFileInfo(tmp.filePath(QStringLiteral("findings.pdf"))).size(), 500);

    // "Salva PDF" beside it keeps the same print as a document.
    EXPECT_NE(dialog.findChild<QPushButton*>(QStringLiteral("btnSalvaPdf")), nullptr);
    const QByteArray pdf = dialog.pdf();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_GT(pdf.size(), 500);
}

TEST(TransmitDialog, OpensWithBothChoicesAndTheFolder)
{
    transmit::ui::TransmitDialog dialog(QStringLiteral("/srv/ente/invio"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Creazione File Trasmissione"));
    whileShown(dialog, [&] {
        EXPECT_TRUE(dialog.accountChoice()->isChecked());
        EXPECT_TRUE(dialog.reportChoice()->isChecked());
        EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("direxp"))->text(), QStringLiteral("/srv/ente/invio/"));
        EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("BitBtn2"))->isEnabled());
        EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("BitBtn3"))->isEnabled());
        EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->text(), QStringLiteral("&Crea File"));
    });
    dialog.accountChoice()->setChecked(false);
    dialog.exec();
}

TEST(TransmitDialog, ViewButtonComesWithAViewerAndWaitsForABuild)
{
    transmit::ui::TransmitDialog dialog(QStringLiteral("/srv/ente/invio"));
    auto* view = dialog.findChild<QPushButton*>(QStringLiteral("BtnVisualizzaFile"));
    ASSERT_NE(view, nullptr);
    whileShown(dialog, [&] { EXPECT_FALSE(view->isVisible()); });
    dialog.exec();
    dialog.setView([](const QString&) {});
    whileShown(dialog, [&] {
        EXPECT_TRUE(view->isVisible());
        EXPECT_FALSE(view->isEnabled());
        EXPECT_EQ(view->text(), QStringLiteral("&Visualizza file"));
    });
    dialog.exec();
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
