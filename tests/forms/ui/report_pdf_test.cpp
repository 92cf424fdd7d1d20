/*
 * Takes reports from the four form logics through renderReport to HTML and on through
 * saveReportPdf to a file, then checks the bytes, the failure paths and the page count of the
 * preview. A test fills the fixture's state with fill, collects reports with everyReport, and
 * copies the template into the fixture's folder before rendering, because renderReport reads it
 * from there. The failure tests skip the forms and pass short HTML or an empty string straight to
 * the save.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>

#include "base/error.h"
#include "base/safe_file.h"
#include "forms/cococo_form_logic.h"
#include "forms/general_form_logic.h"
#include "forms/si1a_conv_form_logic.h"
#include "forms/si1a_form_logic.h"
#include "forms/ui/report_preview_dialog.h"
#include "../form_fixture.h"

namespace {

class NoInstitutions : public forms::InstitutionLookup
{
public:
    std::optional<QString> codeForCadastral(const QString&) override { return std::nullopt; }
};

/// A state with an answer in most places, as a filled-in return has.
void fill(formtest::FormFixture& f)
{
    // The ampersand and angle brackets make the name a test of escaping: the HTML of each report
    // must contain &lt;PROVA&gt;.
    f.setText("ENTE", QStringLiteral("COMUNE DI SAN MICHELE ALL'ADIGE & <PROVA>"));
    f.setText("IGOP", QStringLiteral("12345"));
    f.setText("TIPOENTE", QStringLiteral("0"));
    f.setText("CODFIS", QStringLiteral("00123456789"));
    f.setText("PREFTEL", QStringLiteral("0461"));
    f.setText("TEL", QStringLiteral("123456"));
    f.setText("VIA", QStringLiteral("PIAZZA MUNICIPIO"));
    f.setText("NUMCIV", QStringLiteral("1"));
    f.setText("COGN1", QStringLiteral("BIANCHI"));
    f.setText("NOME1", QStringLiteral("ANNA"));
    f.setText("RESPCOGN", QStringLiteral("ROSSI"));
    f.setText("SUGG", QStringLiteral("NOTE DI PROVA"));
    f.setInteger("zDOMANDA6", 10);
    f.setInteger("zDOMANDA9", 123456);
    for (int i = 1; i <= 12; ++i)
        f.state.setInteger(QStringLiteral("zCoCoCo%1").arg(i), i);
    f.state.setNumber(QStringLiteral("x1PercSpesaPersonale"), 27.5);
    f.state.setNumber(QStringLiteral("x3PercSupAreaMontana"), 80);
    // Steps through 1, 8, 15 and so on to 50, which fills eight boxes including the first and the
    // last and leaves gaps between them.
    for (int i = 1; i <= 50; i += 7) {
        f.state.setText(QStringLiteral("x2CodEnte%1").arg(i), QStringLiteral("C%1").arg(i));
        f.state.setText(QStringLiteral("x3CodEnte%1").arg(i), QStringLiteral("M%1").arg(i));
    }
    f.setInteger("x1DirigenteGenerale", 1);
    f.setInteger("x2Opt48", 0);
    f.setInteger("x1ConvenzioneStipulata", 0);
    f.setInteger("x2ConvenzioneStipulata", 1);
    f.setText("x2CodiceEnteCapofila", QStringLiteral("AB123"));
    f.saveContractInfo();
}

// Returns the reports in a fixed order: general, CoCoCo, three of S.I. 1A, then S.I. 1A CONV. The
// preview test takes the last one with back(), so a new report must not be appended after it. The
// state has to be filled beforehand, as both callers do.
std::vector<forms::Report> everyReport(formtest::FormFixture& f)
{
    std::vector<forms::Report> reports;
    NoInstitutions none;
    forms::GeneralFormLogic general(f.state, f.folder.folder(), f.prompter, none,
                                    [&f] { return f.state.text(QStringLiteral("IGOP")); });
    general.open();
    reports.push_back(general.print());

    forms::CoCoCoFormLogic cococo(f.state, f.folder.folder(), f.prompter);
    cococo.open();
    reports.push_back(*cococo.print());

    forms::Si1aFormLogic si1a(f.state, f.folder.folder(), f.prompter);
    // One logic object serves all three kinds; open runs again after each change so that the
    // report follows the new value. The kind stays at "2" when the loop ends, and the CONV form
    // opens with that.
    for (const char* kind : {"0", "1", "2"}) {
        f.setText("TIPOENTE_UNIONE_COMUNI", QString::fromLatin1(kind));
        si1a.open();
        reports.push_back(*si1a.print());
    }
    forms::Si1aConvFormLogic conv(f.state, f.folder.folder(), f.prompter);
    conv.open();
    reports.push_back(conv.print());
    return reports;
}

// A file that cannot be opened gives an empty array, so a missing PDF fails the header check of
// the caller.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(ReportPdf, EveryReportRendersToAPdf)
{
    formtest::FormFixture f;
    fill(f);
    const std::vector<forms::Report> reports = everyReport(f);
    // One general, one CoCoCo, three S.I. 1A and one CONV report make six.
    ASSERT_EQ(reports.size(), 6u);
    QTemporaryDir out;
    const QString keep = qEnvironmentVariable("CA_FORMS_SNAPSHOT_DIR");
    for (const forms::Report& report : reports) {
        SCOPED_TRACE(report.templateName.toStdString());
        f.folder.copyShipped(report.templateName);
        const QString html = forms::renderReport(f.folder.folder(), report);
        ASSERT_FALSE(html.isEmpty());
        EXPECT_TRUE(html.contains(QStringLiteral("&lt;PROVA&gt;")));
        // The temporary folder disappears with the test; setting the variable sends the PDFs to a
        // lasting folder instead. The file is named after the template, so reports sharing a
        // template would overwrite one another there.
        const QString pdf = QDir(keep.isEmpty() ? out.path() : keep).filePath(report.templateName + QStringLiteral(".pdf"));
        forms::ui::saveReportPdf(html, pdf);
        const QByteArray bytes = readAll(pdf);
        EXPECT_TRUE(bytes.startsWith("%PDF-"));
        EXPECT_GT(bytes.size(), 5000);
    }
}

TEST(ReportPdf, AMissingTemplateGivesAnEmptyPage)
{
    // No copyShipped call here: the folder lacks the template, which yields empty HTML, and saving
    // that must still produce a PDF.
    formtest::FormFixture f;
    QTemporaryDir out;
    const forms::Report report{QStringLiteral("pi1.frf"), {}};
    const QString html = forms::renderReport(f.folder.folder(), report);
    EXPECT_TRUE(html.isEmpty());
    const QString pdf = QDir(out.path()).filePath(QStringLiteral("vuoto.pdf"));
    forms::ui::saveReportPdf(html, pdf);
    EXPECT_TRUE(readAll(pdf).startsWith("%PDF-"));
}

TEST(ReportPdf, AnUnwritablePlaceIsReportedAndLeavesNoFile)
{
    QTemporaryDir out;
    // The subfolder "manca" is never created, and the save is expected to throw instead of
    // creating it.
    const QString pdf = QDir(out.path()).filePath(QStringLiteral("manca/report.pdf"));
    EXPECT_THROW(forms::ui::saveReportPdf(QStringLiteral("<p>x</p>"), pdf), base::Error);
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST(ReportPdf, AFailedWriteKeepsTheEarlierFileWhole)
{
    QTemporaryDir out;
    const QString pdf = QDir(out.path()).filePath(QStringLiteral("report.pdf"));
    const QString html = QStringLiteral("<p>relazione</p>");
    std::vector<std::pair<base::FileStep, int>> points;
    // Resets the counters so that the successful save below is the only one counted. It serves as
    // a rehearsal that shows how often each file step occurs.
    base::FileFaults::clear();
    forms::ui::saveReportPdf(html, pdf);
    for (const base::FileStep step : {base::FileStep::Open, base::FileStep::Write, base::FileStep::Flush,
                                      base::FileStep::Sync, base::FileStep::Rename}) {
        // Adds one fault point per occurrence of a step: a step counted twice gives (step, 1) and
        // (step, 2), so each is made to fail in its own turn.
        for (int n = 1; n <= base::FileFaults::count(step); ++n)
            points.emplace_back(step, n);
    }
    // Five steps that occur at least once give at least five points; an empty list would let the
    // loop below pass without testing anything.
    ASSERT_GE(points.size(), 5U);
    // Puts recognisable bytes in place of the good PDF, written without saveReportPdf, so that a
    // partial or completed replacement shows up in the comparison.
    QFile old(pdf);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("%PDF- di prima");
    old.close();
    for (const auto& [step, n] : points) {
        SCOPED_TRACE(static_cast<int>(step));
        // Lives for one pass of the loop, so each save meets a single planned fault.
        const base::ScopedFileFault fault(step, n);
        try {
            forms::ui::saveReportPdf(html, pdf);
            // Records the failure without leaving the test, so the remaining points are still
            // tried.
            ADD_FAILURE() << "the save did not fail";
        } catch (const base::Error& e) {
            EXPECT_EQ(e.userText(), QStringLiteral("Impossibile salvare il file ") + pdf +
                                        QStringLiteral(": il disco è pieno"));
        }
        EXPECT_EQ(readAll(pdf), QByteArray("%PDF- di prima"));
    }
}

TEST(ReportPreviewDialog, ShowsThePagesOfTheReport)
{
    formtest::FormFixture f;
    fill(f);
    const forms::Report report = everyReport(f).back(); // S.I. 1A CONV: three pages
    f.folder.copyShipped(report.templateName);
    forms::ui::ReportPreviewDialog preview(forms::renderReport(f.folder.folder(), report));
    preview.show();
    QApplication::processEvents();
    auto* pages = preview.findChild<QPrintPreviewWidget*>();
    ASSERT_NE(pages, nullptr);
    // Has the preview lay out its pages again before they are counted.
    pages->updatePreview();
    EXPECT_EQ(pages->pageCount(), 3);

    const QString keep = qEnvironmentVariable("CA_FORMS_SNAPSHOT_DIR");
    if (!keep.isEmpty())
        preview.grab().save(QDir(keep).filePath(QStringLiteral("preview.png")));
}
