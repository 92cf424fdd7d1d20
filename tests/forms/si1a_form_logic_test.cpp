/*
 * Drives Si1aFormLogic with no widgets: a test seeds the survey state, opens the form for one kind
 * of entity, edits answers by key and then checks the values, the prompter's messages, SI2.ini or
 * the printed report. Keys starting with x1, x2 and x3 belong to the municipality, union and
 * mountain community versions. The kind picks the version shown, but a save writes all three.
 * Seeding has to come before openAs, because the form takes its values when it opens.
 */
#include <gtest/gtest.h>

#include "forms/info_checks.h"
#include "forms/report_template.h"
#include "forms/si1a_form_logic.h"
#include "form_fixture.h"

using base::Prompter;
using forms::Si1aFormLogic;

namespace {

// FormFixture is a base and not a member, so its state, folder and prompter are constructed before
// logic, which takes them in its initializer.
class Si1aForm : public ::testing::Test, public formtest::FormFixture
{
protected:
    Si1aFormLogic logic{state, folder.folder(), prompter};

    // The kind and whatever the test has seeded are saved first, and only then is the form opened.
    // A test may call this again: logic is reused and takes the new kind.
    void openAs(const char* kind)
    {
        setText("TIPOENTE_UNIONE_COMUNI", QString::fromLatin1(kind));
        saveContractInfo();
        logic.open();
    }
    int choice(const char* key) const { return logic.values().choice(QString::fromLatin1(key)); }
    double number(const char* key) const { return logic.values().number(QString::fromLatin1(key)); }
    // The index is the position of the item on the form, from 0, which can differ from the number
    // first stored: x2Opt46 holds 2 by default and shows item 1.
    void choose(const char* key, int index) { logic.setChoice(QString::fromLatin1(key), index); }
    void type(const char* key, double value) { logic.setNumber(QString::fromLatin1(key), value); }
};

QString variable(const forms::Report& report, const QString& name)
{
    const auto v = report.variables.value(name);
    return v ? forms::ReportVariables::displayText(*v) : QStringLiteral("<unset>");
}

} // namespace

TEST_F(Si1aForm, AFirstUseShowsTheDefaultsOfEachVersion)
{
    openAs("0");
    EXPECT_EQ(choice("x1UnioneDiComuni"), 0);        // "SI"
    EXPECT_EQ(choice("x1AnalogaDisposizione62"), 2); // "Non tenuto"
    EXPECT_EQ(choice("x2Opt46"), 1);                 // stored 2 shows "NO"
    EXPECT_EQ(choice("x2Opt56"), 1);
    EXPECT_EQ(choice("x3SedeAutonoma"), 0);
    EXPECT_EQ(choice("x2AnalogaDisposizione62"), 0);
    EXPECT_EQ(choice("x3AnalogaDisposizione62"), 0);
    // Turning the stored 2 into item 1 while loading does not count as an edit, and save still
    // succeeds on an unmodified form.
    EXPECT_FALSE(logic.isModified());

    ASSERT_TRUE(logic.save());
    const store::SurveyState reread = reloadedContractInfo();
    EXPECT_EQ(reread.integer(QStringLiteral("x2Opt46")), 1); // saved back as the item shown
    EXPECT_EQ(reread.integer(QStringLiteral("x1AnalogaDisposizione62")), 2);
}

TEST_F(Si1aForm, ThePageShownFollowsTheKindOfEntity)
{
    struct Case
    {
        const char* kind;
        Si1aFormLogic::Version version;
        bool rules;
    };
    // A kind of "-1" or an empty one falls back to the municipality page, yet its rules stay off:
    // only "0" gives both. So shownVersion alone does not tell whether the rules apply.
    const Case cases[] = {{"0", Si1aFormLogic::Version::Municipality, true},
                          {"1", Si1aFormLogic::Version::Union, false},
                          {"2", Si1aFormLogic::Version::MountainCommunity, false},
                          {"-1", Si1aFormLogic::Version::Municipality, false},
                          {"", Si1aFormLogic::Version::Municipality, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        openAs(c.kind);
        EXPECT_EQ(logic.shownVersion(), c.version);
        EXPECT_EQ(logic.rulesApply(), c.rules);
    }
}

TEST_F(Si1aForm, DirectorGeneralShowsTheSecretaryChoiceAndItsWarning)
{
    setInteger("x1DirigenteGenerale", 1);
    openAs("0");
    EXPECT_FALSE(logic.secretaryChoiceVisible());
    EXPECT_FALSE(logic.directorWarningVisible());

    choose("x1DirigenteGenerale", 0);
    EXPECT_TRUE(logic.secretaryChoiceVisible());
    EXPECT_TRUE(logic.directorWarningVisible());
    EXPECT_TRUE(logic.isModified());

    choose("x1DecretoLegge", 0); // left on "-----"
    // Problems do not stop a save: it returns true, and the list goes to the user as one message.
    // The test looks for one line and the heading, not for the whole text.
    ASSERT_TRUE(logic.save());
    EXPECT_TRUE(messages().last().contains(QStringLiteral(" - Con \"Si\" alla domanda 9. valorizare almeno il d.lgs\r")));
    EXPECT_TRUE(messages().last().startsWith(forms::problemListHeading() + QLatin1Char('\r')));
}

TEST_F(Si1aForm, FundamentalFunctionsRules)
{
    setInteger("x1FunzioniConvenzioni", 3);
    setInteger("x1FunzioniUnioneComuni", 2);
    setInteger("x1FunzioniFondamentali", 1);
    openAs("0");
    // "NO" stored with counts: the counts drop to 0 while loading, and the form is not modified.
    EXPECT_EQ(number("x1FunzioniConvenzioni"), 0);
    EXPECT_EQ(number("x1FunzioniUnioneComuni"), 0);
    EXPECT_FALSE(logic.isModified());
    EXPECT_FALSE(logic.functionsWarningVisible());

    // "SI" with both counts at 0 raises the warning. A single count of 4 is enough to clear it,
    // and going back to "NO" sets that count to 0 without bringing the warning back.
    choose("x1FunzioniFondamentali", 0);
    EXPECT_TRUE(logic.functionsWarningVisible());
    type("x1FunzioniUnioneComuni", 4);
    EXPECT_FALSE(logic.functionsWarningVisible());
    choose("x1FunzioniFondamentali", 1);
    EXPECT_EQ(number("x1FunzioniUnioneComuni"), 0);
    EXPECT_FALSE(logic.functionsWarningVisible());
}

TEST_F(Si1aForm, OtherKindsHaveNoDependentControls)
{
    // In a municipality this "NO" would set the count to 0. Kind "1" leaves the 3 alone, because
    // the dependent rules belong to kind "0".
    setInteger("x1FunzioniConvenzioni", 3);
    setInteger("x1FunzioniFondamentali", 1);
    setInteger("x1DirigenteGenerale", 1);
    openAs("1");
    EXPECT_EQ(number("x1FunzioniConvenzioni"), 3);
    EXPECT_FALSE(logic.directorWarningVisible());
    EXPECT_FALSE(logic.functionsWarningVisible());
}

TEST_F(Si1aForm, PercentagesAreBoundedWhereTheBoxIs)
{
    openAs("1");
    // The bound acts as the value is set, before any save: 150 becomes 100 in the union version
    // and 100.5 becomes 100 in the mountain one, while the municipality percentage keeps 150.
    type("x2PercSpesaPersonale", 150.0);
    type("x1PercSpesaPersonale", 150.0);
    type("x3PercSupAreaMontana", 100.5);
    EXPECT_EQ(number("x2PercSpesaPersonale"), 100.0);
    EXPECT_EQ(number("x1PercSpesaPersonale"), 150.0);
    EXPECT_EQ(number("x3PercSupAreaMontana"), 100.0);
}

TEST_F(Si1aForm, SavingWritesAllThreeVersionsAndQuestion62Survives)
{
    openAs("1");
    type("x2PercSpesaPersonale", 12.5);
    type("x2NumeInOutMobPubPriv", 7.9);
    logic.setText(QStringLiteral("x2CodEnte11"), QStringLiteral("a1 2"));
    choose("x2AnalogaDisposizione62", 2);
    // The union page is the one shown, so these two answers are edits to hidden versions that the
    // save must still write.
    choose("x3AnalogaDisposizione62", 1);
    choose("x1UnioneDiComuni", 1);
    ASSERT_TRUE(logic.save());
    // Only the first ten codes count: a code in the eleventh box still lacks the list.
    EXPECT_TRUE(messages().last().contains(QStringLiteral(" - E' obbligatorio inserire i codici dei Comuni\r")));
    EXPECT_FALSE(messages().last().contains(QStringLiteral("punto 17")));

    const store::SurveyState reread = reloadedContractInfo();
    EXPECT_EQ(reread.number(QStringLiteral("x2PercSpesaPersonale")), 12.5);
    // A count loses its decimals by truncation: 7.9 is stored as 7, where rounding would give 8.
    EXPECT_EQ(reread.integer(QStringLiteral("x2NumeInOutMobPubPriv")), 7);
    EXPECT_EQ(reread.text(QStringLiteral("x2CodEnte11")), QStringLiteral("a1 2")); // not trimmed, not upper-cased
    EXPECT_EQ(reread.integer(QStringLiteral("x2AnalogaDisposizione62")), 2);
    EXPECT_EQ(reread.integer(QStringLiteral("x3AnalogaDisposizione62")), 1);
    EXPECT_EQ(reread.integer(QStringLiteral("x1UnioneDiComuni")), 1);
    // The file uses a decimal comma, so 12.5 is written as 12,5 while the state gives back the
    // number.
    EXPECT_TRUE(file(QStringLiteral("SI2.ini")).contains(QStringLiteral("x2PercSpesaPersonale=12,5")));

    Si1aFormLogic again(state, folder.folder(), prompter);
    again.open();
    EXPECT_EQ(again.values().choice(QStringLiteral("x2AnalogaDisposizione62")), 2);
}

TEST_F(Si1aForm, MountainCommunityWithConventionsAsksForConvention1)
{
    setInteger("x3RilevazionePresenze", 0);
    openAs("2");
    // One code and a percentage are filled in so that the convention is the only problem left. The
    // full text is compared below, so a further problem in the list would fail the test.
    logic.setText(QStringLiteral("x3CodEnte1"), QStringLiteral("123"));
    type("x3PercSpesaPersonale", 30);
    ASSERT_TRUE(logic.save());
    EXPECT_EQ(messages().last(), forms::problemListHeading() +
                                     QStringLiteral("\r - Obbligatorio compilare la Convenzione 1 in 1A_CONV poichè è "
                                                    "positiva la risposta alla domanda 15 in 1A\r"));
}

TEST_F(Si1aForm, PrintOfTheMunicipalityVersionUsesTheControlsAsTheyStand)
{
    setText("ENTE", QStringLiteral("COMUNE DI PROVA"));
    openAs("0");
    type("x1PercSpesaPersonale", 27.456);
    choose("x1DecretoLegge", 1);
    type("x1NDirigenti", 1234);
    // Taken after the edits and compared at the end: printing uses the unsaved values but must not
    // write them to the file.
    const QString before = file(QStringLiteral("SI2.ini"));

    const std::optional<forms::Report> report = logic.print();
    ASSERT_TRUE(report.has_value());
    EXPECT_TRUE(prompter.shown().empty()); // no question: unsaved edits are printed
    EXPECT_EQ(report->templateName, QStringLiteral("piSI_1A_Comuni.frf"));
    EXPECT_EQ(report->variables.names(),
              QString::fromLatin1("ENTE NOME_CONTRATTO Q4 Q6 Q7 Q8 Q9 Q9X Q15 Q16 D17 D19 D20 D25 D26 D27 Q28 D29 "
                                  "D30 D57 D58 D59 Q60 Q61 Q62 Q63 D64")
                  .split(QLatin1Char(' ')));
    EXPECT_EQ(variable(*report, QStringLiteral("ENTE")), QStringLiteral("COMUNE DI PROVA"));
    // 27.456 is printed with two decimals and a comma, as 27,46, and 1234 gets a dot between
    // thousands.
    EXPECT_EQ(variable(*report, QStringLiteral("D17")), QStringLiteral("27,46"));
    EXPECT_EQ(variable(*report, QStringLiteral("Q9X")), QStringLiteral("1"));
    EXPECT_EQ(variable(*report, QStringLiteral("D25")), QStringLiteral("1.234"));
    EXPECT_EQ(variable(*report, QStringLiteral("Q62")), QStringLiteral("2"));
    EXPECT_EQ(file(QStringLiteral("SI2.ini")), before);
}

TEST_F(Si1aForm, ClosingWithNoKeepsTheFileUnchanged)
{
    openAs("0");
    ASSERT_TRUE(logic.save());
    const QString before = file(QStringLiteral("SI2.ini"));
    choose("x1UnioneDiComuni", 1);
    prompter.queueAnswer(Prompter::Answer::No);
    EXPECT_TRUE(logic.close());
    EXPECT_EQ(prompter.shown().back().text,
              QStringLiteral("Il dati relativi al contratto integrativo sono stati modificati.\r\rSalvare le modifiche?"));
    EXPECT_EQ(prompter.shown().back().caption, QStringLiteral("Attenzione"));
    EXPECT_EQ(file(QStringLiteral("SI2.ini")), before);

    // Passing through 0 makes sure that one of the two calls is a real change, whichever item the
    // refused save left behind, so the second close has something to ask about.
    choose("x1UnioneDiComuni", 0);
    choose("x1UnioneDiComuni", 1);
    prompter.queueAnswer(Prompter::Answer::Yes);
    EXPECT_TRUE(logic.close());
    EXPECT_EQ(reloadedContractInfo().integer(QStringLiteral("x1UnioneDiComuni")), 1);
    EXPECT_TRUE(prompter.allAnswersUsed());
}

TEST_F(Si1aForm, PrintOfTheAssociatedVersionsAndOfOtherKinds)
{
    openAs("2");
    logic.setText(QStringLiteral("x3CodEnte50"), QStringLiteral("L"));
    type("x3PercSupAreaMontana", 40.25);
    std::optional<forms::Report> report = logic.print();
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->templateName, QStringLiteral("piSI_1A_ComunitaMontane.frf"));
    const QStringList names = report->variables.names();
    // ENTE and NOME_CONTRATTO, then D1 and D2, then P1 to P50, then fifteen more, 69 in all. The
    // fifteen start at index 2 + 2 + 50 = 54, where Q3 stands.
    ASSERT_EQ(names.size(), 2 + 2 + 50 + 15);
    EXPECT_EQ(names.mid(0, 5), (QStringList{QStringLiteral("ENTE"), QStringLiteral("NOME_CONTRATTO"), QStringLiteral("D1"),
                                            QStringLiteral("D2"), QStringLiteral("P1")}));
    EXPECT_EQ(names.at(54), QStringLiteral("Q3"));
    EXPECT_EQ(variable(*report, QStringLiteral("P50")), QStringLiteral("L"));
    EXPECT_EQ(variable(*report, QStringLiteral("D1")), QStringLiteral("40,25"));

    openAs("1");
    report = logic.print();
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->templateName, QStringLiteral("piSI_1A_UnioneComuni.frf"));
    EXPECT_EQ(report->variables.names().at(2), QStringLiteral("P1"));
    EXPECT_EQ(report->variables.names().last(), QStringLiteral("Q62"));
    EXPECT_EQ(variable(*report, QStringLiteral("Q46")), QStringLiteral("1"));

    openAs("3");
    EXPECT_FALSE(logic.print().has_value());
}

TEST_F(Si1aForm, EveryPlaceholderOfTheShippedTemplatesIsAVariableOfThePrint)
{
    for (const char* kind : {"0", "1", "2"}) {
        SCOPED_TRACE(kind);
        openAs(kind);
        const std::optional<forms::Report> report = logic.print();
        ASSERT_TRUE(report.has_value());
        folder.copyShipped(report->templateName);
        const auto layout = forms::ReportTemplate::load(folder.folder(), report->templateName);
        ASSERT_TRUE(layout.has_value());
        // Each answer is printed, and nothing else is asked of the template.
        QStringList names = report->variables.names();
        QStringList used = layout->variableNames();
        // Sorted because only the sets matter, not the order. Equality then fails both for a
        // placeholder without a variable and for a variable the template does not use.
        names.sort();
        used.sort();
        EXPECT_EQ(used, names);
    }
}
