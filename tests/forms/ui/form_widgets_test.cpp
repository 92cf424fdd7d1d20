/*
 * Works the four form widgets as a user would, with keys and clicks, and checks that what is saved
 * comes back in a second widget. The tests find the controls by object name, so renaming a control
 * breaks them. In the save tests the first widget lives in a block of its own and is destroyed
 * before the second one is built, which leaves the survey state or the folder as the link between
 * them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "forms/ui/cococo_form_widget.h"
#include "forms/ui/form_line_edit.h"
#include "forms/ui/general_form_widget.h"
#include "forms/ui/number_box.h"
#include "forms/ui/radio_group.h"
#include "forms/ui/si1a_conv_form_widget.h"
#include "forms/ui/si1a_form_widget.h"
#include "../form_fixture.h"
#include "widget_helpers.h"

using formtest::child;
using formtest::typeInto;

namespace {

// Stands in for the lookup of institutions: it knows one cadastral code, H501 in either case, and
// gives no value for the rest. The case is ignored, so the result does not depend on whether the
// field is turned to upper case before or after the lookup.
class Institutions : public forms::InstitutionLookup
{
public:
    std::optional<QString> codeForCadastral(const QString& belfiore) override
    {
        if (belfiore.compare(QStringLiteral("H501"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("12345");
        return std::nullopt;
    }
};

store::InstallationSettings installation()
{
    store::InstallationSettings s;
    s.initialPassword = QStringLiteral("Prova2016");
    return s;
}

} // namespace

TEST(GeneralFormWidget, FilledSavedAndReopenedShowsTheValues)
{
    formtest::FormFixture f;
    Institutions institutions;
    {
        forms::ui::GeneralFormWidget form(f.state, f.folder.folder(), f.prompter, institutions, [] { return QString(); });
        // Typing needs a form that is on screen and active: Qt gives the keyboard focus to no
        // hidden widget.
        formtest::showActive(form);
        form.load();
        EXPECT_TRUE(form.isModified()); // no population class yet
        EXPECT_TRUE(child<QToolButton>(form, "btnSave")->isEnabled());

        auto* ente = child<forms::ui::FormLineEdit>(form, "dente");
        QTest::keyClicks(ente, QStringLiteral("comune di prova"));
        EXPECT_EQ(ente->text(), QStringLiteral("COMUNE DI PROVA"));
        auto* igop = child<forms::ui::FormLineEdit>(form, "dIGOP");
        // Entering the cadastral code also fills dIGOP through the lookup: h501 is shown as H501
        // and gives 12345.
        typeInto(child<QWidget>(form, "dbelfiore"), QStringLiteral("h501"), igop);
        EXPECT_EQ(child<forms::ui::FormLineEdit>(form, "dbelfiore")->text(), QStringLiteral("H501"));
        EXPECT_EQ(igop->text(), QStringLiteral("12345"));
        child<forms::ui::RadioGroup>(form, "rgTipoente")->button(1)->click();
        child<forms::ui::RadioGroup>(form, "rgTipoente2")->button(2)->click();

        // The page is brought forward first, since the fields of a hidden page cannot take the
        // focus.
        form.selectPage(2);
        auto* surname = child<forms::ui::FormLineEdit>(form, "drespcogn2");
        // The spaces around the name and its lower case are both gone after saving: "  rossi " is
        // reread as "ROSSI".
        typeInto(surname, QStringLiteral("  rossi "), child<QWidget>(form, "drespnome2"));
        auto* q6 = child<forms::ui::NumberBox>(form, "dDomanda6");
        typeInto(q6, QStringLiteral("1234"), child<QWidget>(form, "dDomanda7"));
        EXPECT_EQ(q6->text(), QStringLiteral("1.234"));
        child<QPlainTextEdit>(form, "dsugg")->setPlainText(QStringLiteral("prima riga\nseconda riga"));

        form.selectPage(3);
        auto* tables = child<QListWidget>(form, "jvlb1");
        // Row 3 goes from unticked to ticked and row 0 the other way, so one tick is added to the
        // first-run default and one is taken away.
        tables->item(3)->setCheckState(Qt::Checked);  // Tabella 2A
        tables->item(0)->setCheckState(Qt::Unchecked); // Tabella 1
        formtest::snapshot(form, QStringLiteral("S.I.1_Generale"));

        int saves = 0;
        QObject::connect(&form, &forms::ui::FormWidget::saved, [&saves] { ++saves; });
        child<QToolButton>(form, "btnSave")->click();
        EXPECT_EQ(saves, 1);
        EXPECT_FALSE(form.isModified());
        EXPECT_FALSE(child<QToolButton>(form, "btnSave")->isEnabled());
    }

    store::SurveyState reread;
    store::LoadEntitySettings(reread, f.folder.folder(), installation());
    // Compared with the string of the default ticks, SSSSSSSSSNSSSSSSNSNNNN, index 0 is now "N"
    // for Tabella 1 and index 19 is "S" for Tabella 2A.
    EXPECT_EQ(reread.text(QStringLiteral("TABCOMP")), QStringLiteral("NSSSSSSSSNSSSSSSNSNSNN"));
    EXPECT_EQ(reread.text(QStringLiteral("RESPCOGN2")), QStringLiteral("ROSSI"));

    testsupport::ScriptedPrompter prompter;
    forms::ui::GeneralFormWidget again(reread, f.folder.folder(), prompter, institutions, [] { return QString(); });
    again.load();
    EXPECT_EQ(again.currentPage(), 0);
    EXPECT_FALSE(again.isModified());
    EXPECT_EQ(child<QLineEdit>(again, "dente")->text(), QStringLiteral("COMUNE DI PROVA"));
    EXPECT_EQ(child<QLineEdit>(again, "dbelfiore")->text(), QStringLiteral("H501"));
    EXPECT_EQ(child<QLineEdit>(again, "dIGOP")->text(), QStringLiteral("12345"));
    EXPECT_EQ(child<QLineEdit>(again, "drespcogn2")->text(), QStringLiteral("ROSSI"));
    EXPECT_EQ(child<forms::ui::RadioGroup>(again, "rgTipoente")->index(), 1);
    EXPECT_EQ(child<forms::ui::RadioGroup>(again, "rgTipoente2")->index(), 2);
    EXPECT_EQ(child<forms::ui::NumberBox>(again, "dDomanda6")->value(), 1234.0);
    // The line break has become a space: a text of two lines comes back as one.
    EXPECT_EQ(child<QPlainTextEdit>(again, "dsugg")->toPlainText(), QStringLiteral("PRIMA RIGA SECONDA RIGA"))
        << "upper case, like every text of the form";
    auto* tables = child<QListWidget>(again, "jvlb1");
    EXPECT_EQ(tables->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(tables->item(3)->checkState(), Qt::Checked);
    // Row 11 has no place in the stored string, so it comes back unticked, while row 12 keeps its
    // default tick.
    EXPECT_EQ(tables->item(11)->checkState(), Qt::Unchecked);
    EXPECT_EQ(tables->item(12)->checkState(), Qt::Checked);
}

TEST(Si1aFormWidget, FilledSavedAndReopenedShowsTheValues)
{
    formtest::FormFixture f;
    f.setText("TIPOENTE_UNIONE_COMUNI", QStringLiteral("1"));
    {
        forms::ui::Si1aFormWidget form(f.state, f.folder.folder(), f.prompter);
        formtest::showActive(form);
        form.load();
        EXPECT_EQ(form.currentPage(), 1);
        EXPECT_FALSE(form.isModified());
        // isVisibleTo asks whether the control would show if the form did, so the answer does not
        // depend on the window system.
        EXPECT_TRUE(child<QWidget>(form, "d2SedeAutonoma")->isVisibleTo(&form));
        form.selectPage(0);
        EXPECT_FALSE(child<QWidget>(form, "UnioneDiComuni")->isVisibleTo(&form)); // other kinds' pages are empty
        form.selectPage(1);

        auto* code = child<forms::ui::FormLineEdit>(form, "d2CodEnte1");
        typeInto(code, QStringLiteral("ab12"), child<QWidget>(form, "d2CodEnte2"));
        EXPECT_EQ(code->text(), QStringLiteral("ab12")); // codes are kept as typed
        auto* percentage = child<forms::ui::NumberBox>(form, "d2PercSpesaPersonale");
        percentage->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        // Typed in two steps to catch the moment of the bound: after 15 the value stands, and the
        // further 0 makes 150, which is cut to 100 before the field is left.
        QTest::keyClicks(percentage, QStringLiteral("15"));
        EXPECT_EQ(percentage->value(), 15.0);
        QTest::keyClicks(percentage, QStringLiteral("0"));
        EXPECT_TRUE(percentage->hasFocus());
        EXPECT_EQ(percentage->value(), 100.0) << "brought back while still being typed";
        EXPECT_EQ(percentage->text(), QStringLiteral("100,00"));
        typeInto(percentage, QStringLiteral("150"), child<QWidget>(form, "d2NumeInOutMobPubPriv"));
        EXPECT_EQ(percentage->text(), QStringLiteral("100,00"));
        child<forms::ui::RadioGroup>(form, "AnalogaDisposizione62_2")->button(2)->click();
        child<forms::ui::RadioGroup>(form, "Opt50_2")->button(0)->click();
        EXPECT_TRUE(form.isModified());
        formtest::snapshot(form, QStringLiteral("S.I.1A_Unione"));
        child<QToolButton>(form, "btnSalva")->click();
        EXPECT_FALSE(form.isModified());
    }

    // The new state is given only the kind of entity, so the answers checked below have to come
    // from the folder.
    store::SurveyState fresh;
    fresh.setText(QStringLiteral("TIPOENTE_UNIONE_COMUNI"), QStringLiteral("1"));
    testsupport::ScriptedPrompter prompter;
    forms::ui::Si1aFormWidget again(fresh, f.folder.folder(), prompter);
    again.load();
    EXPECT_EQ(child<QLineEdit>(again, "d2CodEnte1")->text(), QStringLiteral("ab12"));
    EXPECT_EQ(child<forms::ui::NumberBox>(again, "d2PercSpesaPersonale")->value(), 100.0);
    EXPECT_EQ(child<forms::ui::RadioGroup>(again, "AnalogaDisposizione62_2")->index(), 2);
    EXPECT_EQ(child<forms::ui::RadioGroup>(again, "Opt50_2")->index(), 0);
    EXPECT_EQ(child<forms::ui::RadioGroup>(again, "Opt51_2")->index(), 1);
}

TEST(Si1aFormWidget, MunicipalityWarningsFollowTheAnswers)
{
    formtest::FormFixture f;
    f.setText("TIPOENTE_UNIONE_COMUNI", QStringLiteral("0"));
    forms::ui::Si1aFormWidget form(f.state, f.folder.folder(), f.prompter);
    formtest::showActive(form);
    form.load();
    // A first use answers "SI" to 9 and 28 with no functions counted.
    EXPECT_TRUE(child<QWidget>(form, "DecretoLegge")->isVisibleTo(&form));
    EXPECT_TRUE(child<QLabel>(form, "Warning1")->isVisibleTo(&form));
    EXPECT_TRUE(child<QLabel>(form, "Warning29_1")->isVisibleTo(&form));
    formtest::snapshot(form, QStringLiteral("S.I.1A_Comuni"));
    // The rows below a warning stay where they are when it comes and goes.
    auto* below = child<forms::ui::NumberBox>(form, "FunzioniConvenzioni1");
    // Measured in the form's coordinates and afresh on each call, so a row that has moved along
    // with its parent is noticed too.
    const auto belowTop = [&] { return below->mapTo(&form, QPoint(0, 0)).y(); };
    const int topWithWarning = belowTop();
    child<forms::ui::RadioGroup>(form, "DirigenteGenerale")->button(1)->click();
    // Qt redoes layouts from posted events. Without running them here, the position read next
    // could still be the old one and the check would pass for nothing.
    QApplication::processEvents();
    EXPECT_FALSE(child<QWidget>(form, "DecretoLegge")->isVisibleTo(&form));
    EXPECT_FALSE(child<QLabel>(form, "Warning1")->isVisibleTo(&form));
    EXPECT_EQ(belowTop(), topWithWarning);
    // Shown again, the warning must not push the row down either.
    child<forms::ui::RadioGroup>(form, "DirigenteGenerale")->button(0)->click();
    QApplication::processEvents();
    EXPECT_TRUE(child<QWidget>(form, "DecretoLegge")->isVisibleTo(&form));
    EXPECT_EQ(belowTop(), topWithWarning);
    child<forms::ui::RadioGroup>(form, "DirigenteGenerale")->button(1)->click();
    QApplication::processEvents();
    auto* byAgreement = child<forms::ui::NumberBox>(form, "FunzioniConvenzioni1");
    // One count of 3 is enough to clear the functions warning. "NO" to the fundamental functions
    // then sets the box itself back to 0, in its text as well as its value.
    typeInto(byAgreement, QStringLiteral("3"), child<QWidget>(form, "FunzioniUnioneComuni1"));
    EXPECT_FALSE(child<QLabel>(form, "Warning29_1")->isVisibleTo(&form));
    child<forms::ui::RadioGroup>(form, "FunzioniFondamentali1")->button(1)->click();
    EXPECT_EQ(byAgreement->value(), 0.0);
    EXPECT_EQ(byAgreement->text(), QStringLiteral("0"));
}

TEST(Si1aConvFormWidget, FilledSavedAndReopenedShowsTheValues)
{
    formtest::FormFixture f;
    f.setText("TIPOENTE_UNIONE_COMUNI", QStringLiteral("0"));
    {
        forms::ui::Si1aConvFormWidget form(f.state, f.folder.folder(), f.prompter);
        formtest::showActive(form);
        form.load();
        EXPECT_EQ(form.currentPage(), 0);
        EXPECT_EQ(form.pageCount(), 5);
        // S.I. 1A question 15 is "SI" on a first use: the warning of convention 1 shows.
        EXPECT_TRUE(child<QLabel>(form, "WWarning1")->isVisibleTo(&form));
        // Pages count from 0 and conventions from 1, so page 2 holds the controls ending in 3 and
        // page 3 those ending in 4.
        form.selectPage(2);
        EXPECT_FALSE(child<QLabel>(form, "Warning3")->isVisibleTo(&form));
        // Answering "SI" is what brings up the warning of convention 3, which was hidden until
        // then, unlike that of convention 1.
        child<forms::ui::RadioGroup>(form, "ConvenzioneStipulata3")->button(0)->click();
        EXPECT_TRUE(child<QLabel>(form, "Warning3")->isVisibleTo(&form));
        child<forms::ui::RadioGroup>(form, "Opt40_3")->button(1)->click();
        form.selectPage(3);
        child<forms::ui::RadioGroup>(form, "ConvenzioneStipulata4")->button(1)->click();
        auto* code = child<forms::ui::FormLineEdit>(form, "CodiceEnteCapofila4");
        EXPECT_EQ(code->baseColour(), QColor(0xFF, 0xFF, 0xC0)); // required with "NO"
        typeInto(code, QStringLiteral("ab1"), child<QWidget>(form, "Opt35_4"));
        // This code is turned to upper case, unlike the codes of the S.I. 1A form, which stay as
        // typed.
        EXPECT_EQ(code->text(), QStringLiteral("AB1"));
        form.selectPage(2);
        formtest::snapshot(form, QStringLiteral("S.I.1A_CONV"));
        child<QToolButton>(form, "btnSalva")->click();
        EXPECT_FALSE(form.isModified());
    }

    testsupport::ScriptedPrompter prompter;
    // Nothing is set in this state, so the answers checked below have to come from the folder.
    store::SurveyState fresh;
    forms::ui::Si1aConvFormWidget again(fresh, f.folder.folder(), prompter);
    again.load();
    EXPECT_EQ(child<forms::ui::RadioGroup>(again, "ConvenzioneStipulata3")->index(), 0);
    EXPECT_EQ(child<forms::ui::RadioGroup>(again, "Opt40_3")->index(), 1);
    EXPECT_EQ(child<forms::ui::RadioGroup>(again, "Opt41_3")->index(), 2);
    EXPECT_EQ(child<forms::ui::RadioGroup>(again, "ConvenzioneStipulata4")->index(), 1);
    EXPECT_EQ(child<QLineEdit>(again, "CodiceEnteCapofila4")->text(), QStringLiteral("AB1"));
}

TEST(CoCoCoFormWidget, FilledSavedAndReopenedShowsTheValues)
{
    formtest::FormFixture f;
    // Question 6 gives the total that the first three counts must add up to. At 0 it closes the
    // form to input, so a positive number is needed here.
    f.setInteger("zDOMANDA6", 10);
    {
        forms::ui::CoCoCoFormWidget form(f.state, f.folder.folder(), f.prompter);
        formtest::showActive(form);
        form.load();
        EXPECT_TRUE(child<QWidget>(form, "dCoCoCo1")->isEnabled());
        auto* warning = child<QLabel>(form, "Warning1");
        // Nothing has been entered yet, and a sum of 0 is not 10.
        EXPECT_TRUE(warning->isVisibleTo(&form));
        typeInto(child<QWidget>(form, "dCoCoCo1"), QStringLiteral("4"), child<QWidget>(form, "dCoCoCo2"));
        typeInto(child<QWidget>(form, "dCoCoCo2"), QStringLiteral("3"), child<QWidget>(form, "dCoCoCo3"));
        // 4 + 3 + 2 is 9, so the warning stays; changing the 2 to 3 gives 10 and it goes.
        typeInto(child<QWidget>(form, "dCoCoCo3"), QStringLiteral("2"), child<QWidget>(form, "dCoCoCo4"));
        EXPECT_TRUE(warning->isVisibleTo(&form));
        EXPECT_EQ(warning->text(), QStringLiteral("La somma dei valori deve\nessere uguale a 10"));
        typeInto(child<QWidget>(form, "dCoCoCo3"), QStringLiteral("3"), child<QWidget>(form, "dCoCoCo4"));
        EXPECT_FALSE(warning->isVisibleTo(&form));
        typeInto(child<QWidget>(form, "dCoCoCo12"), QStringLiteral("1234567"), child<QWidget>(form, "dCoCoCo1"));
        formtest::snapshot(form, QStringLiteral("S.I.1_CoCoCo"));
        child<QToolButton>(form, "ToolButton1")->click(); // print refused: not saved
        EXPECT_EQ(f.messages().last(), QStringLiteral("Per eseguire la stampa bisogna prima salvare."));
        // Queued before the click that closes the form, since the question is asked and answered
        // inside it.
        f.prompter.queueAnswer(base::Prompter::Answer::Yes);
        int closes = 0;
        int saves = 0;
        QObject::connect(&form, &forms::ui::FormWidget::closed, [&closes] { ++closes; });
        QObject::connect(&form, &forms::ui::FormWidget::saved, [&saves] { ++saves; });
        child<QToolButton>(form, "ToolButton3")->click(); // close, answering Yes to saving
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(saves, 1);
        EXPECT_FALSE(form.isModified());
    }

    testsupport::ScriptedPrompter prompter;
    // Built on the same state as the first form, because the change of question 6 below is made in
    // that state and has to reach this form on its next load.
    forms::ui::CoCoCoFormWidget again(f.state, f.folder.folder(), prompter);
    again.load();
    EXPECT_EQ(child<forms::ui::NumberBox>(again, "dCoCoCo1")->value(), 4.0);
    EXPECT_EQ(child<forms::ui::NumberBox>(again, "dCoCoCo3")->value(), 3.0);
    EXPECT_EQ(child<forms::ui::NumberBox>(again, "dCoCoCo12")->text(), QStringLiteral("1.234.567"));

    // Question 6 back to 0: the form is closed to input; its notices wait until it is on
    // screen, and the counts left from before can be cleared there.
    f.setInteger("zDOMANDA6", 0);
    again.load();
    // Running the events here gives a notice that was only posted the chance to appear too early,
    // which the check on the prompter would catch.
    QApplication::processEvents();
    EXPECT_FALSE(child<QWidget>(again, "dCoCoCo1")->isEnabled());
    EXPECT_TRUE(prompter.shown().empty()) << "nothing before the form is visible";
    // One answer is for the notice and one for the question whether to clear the counts. Both must
    // be waiting before the form is shown, as showing it starts the prompts.
    prompter.queueAnswer(base::Prompter::Answer::Ok);
    prompter.queueAnswer(base::Prompter::Answer::Yes);
    formtest::showActive(again);
    QApplication::processEvents();
    ASSERT_EQ(prompter.shown().size(), 2u);
    EXPECT_TRUE(prompter.shown()[0].text.startsWith(QStringLiteral("ATTENZIONE")));
    EXPECT_EQ(child<forms::ui::NumberBox>(again, "dCoCoCo1")->value(), 0.0);
    // The Yes clears the stored count along with the box, so the form has nothing left to save.
    EXPECT_EQ(f.state.integer(QStringLiteral("zCoCoCo1")), 0);
    EXPECT_FALSE(again.isModified());
}
