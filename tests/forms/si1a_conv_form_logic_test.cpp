/*
 * Drives Si1aConvFormLogic without a window: a test prepares the state, opens the form, changes
 * values through the logic and then looks at the warnings, the messages, the saved file or the
 * printed variables. The form has five pages, one for each convention, and the first is also tied
 * to answers given in the SI 1A form. Those answers must be in place before open, and the tests
 * that depend on them save them to file first. In the choices 0 is yes, 1 is no and 2 is the null
 * answer shown on first use.
 */
#include <gtest/gtest.h>

#include "forms/info_checks.h"
#include "forms/report_template.h"
#include "forms/si1a_conv_form_logic.h"
#include "form_fixture.h"

using base::Prompter;
using forms::Si1aConvFormLogic;

namespace {

class ConvForm : public ::testing::Test, public formtest::FormFixture
{
protected:
    // Base classes are constructed before members, so the fixture's state, folder and prompter
    // already exist when they are passed here.
    Si1aConvFormLogic logic{state, folder.folder(), prompter};
};

} // namespace

TEST_F(ConvForm, AFirstUseShowsNullEverywhereWithNoWarningAndNoRequiredCode)
{
    // For a union, the SI 1A answers don't affect the warning beside convention 1.
    setText("TIPOENTE_UNIONE_COMUNI", QStringLiteral("1"));
    logic.open();
    for (int n = 1; n <= Si1aConvFormLogic::PAGE_COUNT; ++n) {
        SCOPED_TRACE(n);
        // Pages are numbered from 1 in the calls to the logic but stored from 0.
        for (const forms::FieldDef& f : Si1aConvFormLogic::pages()[std::size_t(n - 1)].fields) {
            if (forms::isChoice(f.kind)) {
                EXPECT_EQ(logic.values().choice(f.key), 2) << f.key.toStdString();
            }
        }
        EXPECT_FALSE(logic.pageWarningVisible(n));
        EXPECT_FALSE(logic.leadCodeRequired(n));
    }
    // Filling the controls at opening must not count as a change, or closing an untouched form
    // would ask whether to save.
    EXPECT_FALSE(logic.isModified());
    EXPECT_EQ(forms::CheckSI1AConv(state), QString());
}

TEST_F(ConvForm, TheFirstAnswerDrivesThePageWarningAndTheCodeColour)
{
    logic.open();
    const QString third = Si1aConvFormLogic::stipulationKey(3);
    // The two signals exclude each other: yes turns on the page warning, no asks for the lead
    // entity's code instead, and -1, no choice, clears both. Page 1 stays as it was, since each
    // page follows its own answer.
    logic.setChoice(third, 0);
    EXPECT_TRUE(logic.pageWarningVisible(3));
    EXPECT_FALSE(logic.leadCodeRequired(3));
    EXPECT_FALSE(logic.pageWarningVisible(1));
    logic.setChoice(third, 1);
    EXPECT_FALSE(logic.pageWarningVisible(3));
    EXPECT_TRUE(logic.leadCodeRequired(3));
    logic.setChoice(third, -1);
    EXPECT_FALSE(logic.pageWarningVisible(3));
    EXPECT_FALSE(logic.leadCodeRequired(3));
    EXPECT_TRUE(logic.isModified());
}

TEST_F(ConvForm, TheWarningBesideConvention1FollowsQuestion15OfSi1a)
{
    struct Case
    {
        const char* name;
        const char* kind;
        int municipalityAnswer;
        int mountainAnswer;
        bool warning;
        bool required;
    };
    // The kind decides which answer is read: the municipality's for "0", the mountain community's
    // for "2". Those rows give the other answer the opposite value, so reading the wrong one would
    // fail. A municipality's no clears both the warning and the colour, a mountain community's no
    // clears the warning alone, and a union leaves both on.
    const Case cases[] = {
        {"municipality with conventions", "0", 0, 1, true, true},
        {"municipality without", "0", 1, 0, false, false},
        {"mountain community with conventions", "2", 1, 0, true, true},
        {"mountain community without: the colour stays", "2", 0, 1, false, true},
        {"union: nothing changes", "1", 1, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs its own state and folder, because the SI2.ini saved by one row would
        // otherwise be read by the next.
        formtest::FormFixture f;
        f.setText("TIPOENTE_UNIONE_COMUNI", QString::fromLatin1(c.kind));
        f.setInteger("x1ConvenzioneAltriEnti", c.municipalityAnswer);
        f.setInteger("x3RilevazionePresenze", c.mountainAnswer);
        f.saveContractInfo(); // the form reads SI2.ini at opening
        Si1aConvFormLogic form(f.state, f.folder.folder(), f.prompter);
        form.open();
        EXPECT_EQ(form.stipulationWarningVisible(), c.warning);
        EXPECT_EQ(form.stipulationRequired(), c.required);
    }
}

TEST_F(ConvForm, SavingRunsTheSi1aCheck)
{
    setText("TIPOENTE_UNIONE_COMUNI", QStringLiteral("0"));
    setInteger("x1ConvenzioneAltriEnti", 0);
    saveContractInfo();
    logic.open();
    // Convention 2 is answered and convention 1 left open, so the check after saving still finds
    // question 15 without its convention.
    logic.setChoice(QStringLiteral("x2ConvenzioneStipulata"), 1);
    logic.setText(QStringLiteral("x2CodiceEnteCapofila"), QStringLiteral("AB1"));
    // Saving succeeds even though problems are listed: they are shown to the user but don't block
    // the save.
    ASSERT_TRUE(logic.save());
    EXPECT_EQ(messages().last(), forms::problemListHeading() + QLatin1Char('\r') + forms::CheckSI1A(state));
    // The comparison above takes its expected text from the same check, so it would also pass with
    // an empty list. This line makes sure the problem is really there.
    EXPECT_TRUE(messages().last().contains(QStringLiteral("Obbligatorio compilare la Convenzione 1")));

    const store::SurveyState reread = reloadedContractInfo();
    EXPECT_EQ(reread.integer(QStringLiteral("x2ConvenzioneStipulata")), 1);
    EXPECT_EQ(reread.text(QStringLiteral("x2CodiceEnteCapofila")), QStringLiteral("AB1"));
    EXPECT_EQ(reread.integer(QStringLiteral("x5Opt45")), 2);
}

TEST_F(ConvForm, PrintUsesTheControlsAsTheyStand)
{
    setText("ENTE", QStringLiteral("UNIONE"));
    logic.open();
    logic.setChoice(QStringLiteral("x3Opt40"), 0);
    logic.setText(QStringLiteral("x5CodiceEnteCapofila"), QStringLiteral("ZZ9"));
    const forms::Report report = logic.print();
    // Printing neither asks to save nor shows a message, although the form has unsaved changes.
    EXPECT_TRUE(prompter.shown().empty());
    EXPECT_EQ(report.templateName, QStringLiteral("piSI_1A_CONV.frf"));
    const QStringList names = report.variables.names();
    // Two general variables, then thirteen for each of the five pages: the first answer, the lead
    // entity's code and the eleven areas 35 to 45, which makes 67.
    ASSERT_EQ(names.size(), 2 + 5 * 13);
    EXPECT_EQ(names.mid(0, 5), (QStringList{QStringLiteral("ENTE"), QStringLiteral("NOME_CONTRATTO"),
                                            QStringLiteral("Q1_31"), QStringLiteral("D1_32"), QStringLiteral("Q1_35")}));
    auto text = [&](const char* name) {
        return forms::ReportVariables::displayText(*report.variables.value(QString::fromLatin1(name)));
    };
    EXPECT_EQ(text("Q3_40"), QStringLiteral("0"));
    EXPECT_EQ(text("Q3_41"), QStringLiteral("2"));
    EXPECT_EQ(text("D5_32"), QStringLiteral("ZZ9"));

    folder.copyShipped(report.templateName);
    const auto layout = forms::ReportTemplate::load(folder.folder(), report.templateName);
    ASSERT_TRUE(layout.has_value());
    // Both lists are sorted because the layout may use the variables in another order. Equality
    // works both ways: a placeholder without a variable would print as nothing, and a variable
    // without a placeholder would never appear.
    QStringList used = layout->variableNames();
    QStringList set = names;
    used.sort();
    set.sort();
    EXPECT_EQ(used, set);
}

TEST_F(ConvForm, ClosingAsksOnlyWhenModified)
{
    logic.open();
    EXPECT_TRUE(logic.close());
    EXPECT_TRUE(prompter.shown().empty());

    logic.setChoice(QStringLiteral("x1ConvenzioneStipulata"), 0);
    // The answer has to be queued before close, which asks the question and saves on yes. The
    // value is then read back from the file, not from the form.
    prompter.queueAnswer(Prompter::Answer::Yes);
    EXPECT_TRUE(logic.close());
    EXPECT_EQ(reloadedContractInfo().integer(QStringLiteral("x1ConvenzioneStipulata")), 0);
    EXPECT_FALSE(logic.isModified());
}

TEST(ConvPages, NumberTheQuestionsPerPage)
{
    const auto& pages = Si1aConvFormLogic::pages();
    ASSERT_EQ(pages.size(), 5u);
    EXPECT_EQ(pages[0].title, QStringLiteral("Convenzione 1"));
    // The numbers checked here fit fifteen per page: the second question of page 3 is 2 × 15 + 2 =
    // 32, and the last of page 5 is 75.
    EXPECT_TRUE(pages[0].fields[0].label.startsWith(QStringLiteral("1. Al 31.12")));
    EXPECT_TRUE(pages[2].fields[1].label.startsWith(QStringLiteral("32. In caso di risposta negativa")));
    EXPECT_TRUE(pages[4].fields.back().label.startsWith(QStringLiteral("75. Altro")));
    // Controls on page 1 have no suffix, while those on page 2 end in _2. Keys and report
    // variables carry the page number on page 3 as x3 and Q3_. Areas start at index 2, so area 40
    // is at 2 + (40 - 35) = 7.
    EXPECT_EQ(pages[0].fields[2].control, QStringLiteral("Opt35"));
    EXPECT_EQ(pages[1].fields[2].control, QStringLiteral("Opt35_2"));
    EXPECT_EQ(pages[2].fields[7].key, QStringLiteral("x3Opt40"));
    EXPECT_EQ(pages[2].fields[7].variable, QStringLiteral("Q3_40"));
}
