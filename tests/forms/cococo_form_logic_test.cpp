/*
 * Drives the logic behind a form of ten or so counts without a window, checking its messages,
 * warnings, saving, printing and closing. A test puts the answer to question 6 in the survey
 * state, opens the form, types counts by box number and looks at what the scripted prompter showed
 * and what reached SI2.ini. Opening takes two calls: open() loads the values silently, and
 * opened(), made once the form is on screen, shows the notices. Answers for the prompter are
 * queued before the call that asks.
 */
#include <gtest/gtest.h>

#include "forms/cococo_form_logic.h"
#include "forms/info_checks.h"
#include "forms/report_template.h"
#include "store/contract_info.h"
#include "form_fixture.h"

using base::Prompter;
using forms::CoCoCoFormLogic;

namespace {

// FormFixture is a base and logic a member, so folder, state and prompter are built before the
// form takes them and outlive it.
class CoCoCoForm : public ::testing::Test, public formtest::FormFixture
{
protected:
    CoCoCoFormLogic logic{state, folder.folder(), prompter};

    // Question 6 has to be in the state before open(), because the form judges its counts against
    // that total.
    void openWith(int total)
    {
        setInteger("zDOMANDA6", total);
        logic.open();
    }
    void answer(std::initializer_list<std::pair<int, qint64>> values)
    {
        for (const auto& [box, value] : values)
            logic.setValue(box, value);
    }
};

const QString GATE = QStringLiteral("ATTENZIONE\r\rQuesto quadro va compilato se la domanda 6. nella \"S.I. 1 - "
                                    "Generale\" ha valore positivo");

} // namespace

// With no counts left over, opened() shows the gate message alone and returns false. It returns
// false for an open form too, so inputEnabled() is what tells the two apart.
TEST_F(CoCoCoForm, WithQuestion6AtZeroTheSheetIsClosedToInput)
{
    prompter.queueAnswer(Prompter::Answer::Cancel); // the answer makes no difference
    openWith(0);
    EXPECT_TRUE(prompter.shown().empty()) << "nothing is said before the form is on screen";
    EXPECT_FALSE(logic.opened());
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(prompter.shown()[0].text, GATE);
    EXPECT_EQ(prompter.shown()[0].caption, QStringLiteral("Attenzione"));
    EXPECT_EQ(prompter.shown()[0].icon, Prompter::Icon::Warning);
    EXPECT_FALSE(logic.inputEnabled());
    EXPECT_EQ(forms::CheckCoCoCo(state), QString());

    prompter.queueAnswer(Prompter::Answer::Ok);
    logic.open(); // said again at every opening
    logic.opened();
    EXPECT_EQ(prompter.shown().size(), 2u);

    // The same form object opens for input once the total is positive, and the number of messages
    // stays at 2.
    openWith(3);
    EXPECT_FALSE(logic.opened());
    EXPECT_TRUE(logic.inputEnabled());
    EXPECT_EQ(prompter.shown().size(), 2u);
}

TEST_F(CoCoCoForm, CountsLeftFromBeforeQuestion6WentToZeroCanBeCleared)
{
    struct Case
    {
        const char* name;
        Prompter::Answer answer;
        bool cleared;
    };
    const Case cases[] = {
        {"Yes clears and writes them", Prompter::Answer::Yes, true},
        {"No keeps them", Prompter::Answer::No, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openWith(4);
        // These counts agree with a total of 4: box 1 gives 4, box 5 gives 4, and box 10 matches
        // the 2 of box 9. The check therefore fails later only because question 6 drops to 0.
        answer({{1, 4}, {5, 4}, {9, 2}, {10, 2}});
        ASSERT_TRUE(logic.save());
        setInteger("zDOMANDA6", 0);
        ASSERT_NE(forms::CheckCoCoCo(state), QString()) << "the old counts fail the check";
        // The prompter keeps everything shown since the test began, including earlier rounds, so
        // the two new messages are found by their offset from here.
        const std::size_t before = prompter.shown().size();

        logic.open();
        prompter.queueAnswer(Prompter::Answer::Ok);
        prompter.queueAnswer(c.answer);
        // The first queued answer goes to the gate message, the second to the question about
        // clearing. opened() returns true when the counts were cleared.
        EXPECT_EQ(logic.opened(), c.cleared);
        const auto shown = prompter.shown();
        ASSERT_EQ(shown.size(), before + 2);
        EXPECT_EQ(shown[before].text, GATE);
        EXPECT_TRUE(shown[before + 1].text.endsWith(QStringLiteral("Azzero i valori del quadro?")));
        EXPECT_EQ(logic.value(1), c.cleared ? 0 : 4);
        EXPECT_FALSE(logic.isModified());
        // Cleared means written: a fresh read of SI2.ini has them at 0 and the check passes.
        store::SurveyState reread;
        store::LoadContractInfo(reread, folder.folder());
        EXPECT_EQ(reread.integer(QStringLiteral("zCoCoCo1")), c.cleared ? 0 : 4);
        EXPECT_EQ(forms::CheckCoCoCo(state) == QString(), c.cleared);
    }
}

TEST_F(CoCoCoForm, LiveWarnings)
{
    openWith(10);
    // Consistent with a total of 10: boxes 1 to 3 add up to 4+3+3, box 5 holds 10, and boxes 4 and
    // 9 do not exceed 10. Box 10 equals box 9, at 6.
    answer({{1, 4}, {2, 3}, {3, 3}, {4, 10}, {5, 10}, {9, 6}, {10, 6}});
    for (int i = 1; i <= 5; ++i)
        EXPECT_FALSE(logic.warning(i).has_value()) << i;

    answer({{3, 2}});
    EXPECT_EQ(logic.warning(1), QStringLiteral("La somma dei valori deve\nessere uguale a 10"));
    answer({{4, 11}});
    EXPECT_EQ(logic.warning(2), QStringLiteral("Il valore inserito deve essere uguale o minore di 10"));
    // Boxes 5 and 8 now add up to 10+1 = 11, so the sum no longer meets the total.
    answer({{8, 1}});
    EXPECT_EQ(logic.warning(3), QStringLiteral("La somma dei valori deve\nessere uguale a 10"));
    // One edit raises two warnings: 12 is over the total of 10, and box 10, still at 6, no longer
    // matches box 9. The fifth warning therefore names 12, not 10.
    answer({{9, 12}});
    EXPECT_EQ(logic.warning(4), QStringLiteral("Il valore inserito deve essere uguale o minore di 10"));
    EXPECT_EQ(logic.warning(5), QStringLiteral("La somma dei valori deve\nessere uguale a 12"));
    EXPECT_TRUE(logic.isModified());
}

TEST_F(CoCoCoForm, SavingShowsTheCheckOnTheSavedValues)
{
    openWith(5);
    // save() succeeds although the values fail the check: the problem list informs and does not
    // block.
    answer({{1, 5}});
    ASSERT_TRUE(logic.save());
    // Question 4 and the qualifications left at 0 agree with each other; the durations do not add up.
    EXPECT_EQ(messages(), QStringList{forms::problemListHeading() +
                                      QStringLiteral("\r - La somma dei valori del punto 3. deve essere uguale a 5\r")});
    EXPECT_EQ(reloadedContractInfo().integer(QStringLiteral("zCoCoCo1")), 5);
    EXPECT_FALSE(logic.isModified());
}

TEST_F(CoCoCoForm, PrintIsRefusedOnUnsavedChanges)
{
    openWith(5);
    answer({{2, 1}});
    EXPECT_FALSE(logic.print().has_value());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Per eseguire la stampa bisogna prima salvare.")});

    ASSERT_TRUE(logic.save());
    // Changed in the state directly, not through the form, so the form stays unmodified and
    // print() is not refused.
    setText("ENTE", QStringLiteral("COMUNE"));
    const std::optional<forms::Report> report = logic.print();
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->templateName, QStringLiteral("pi1_CoCoCo.frf"));
    EXPECT_EQ(forms::ReportVariables::displayText(*report->variables.value(QStringLiteral("COCOCO2"))),
              QStringLiteral("1"));

    folder.copyShipped(report->templateName);
    const auto layout = forms::ReportTemplate::load(folder.folder(), report->templateName);
    ASSERT_TRUE(layout.has_value());
    // Both lists are sorted and compared whole, so a placeholder without a variable fails, and so
    // does a variable the template does not use.
    QStringList used = layout->variableNames();
    QStringList set = report->variables.names();
    used.sort();
    set.sort();
    EXPECT_EQ(used, set);
}

TEST_F(CoCoCoForm, ClosingAsksAboutUnsavedChanges)
{
    openWith(5);
    answer({{1, 2}});
    prompter.queueAnswer(Prompter::Answer::No);
    EXPECT_TRUE(logic.close());
    EXPECT_FALSE(exists(QStringLiteral("SI2.ini")));
    EXPECT_EQ(prompter.shown().back().text,
              QStringLiteral("Il dati relativi al contratto integrativo sono stati modificati.\r\rSalvare le modifiche?"));

    // Opening again shows 0, so the edit dropped with No did not survive in the state either.
    logic.open();
    EXPECT_EQ(logic.value(1), 0);
    answer({{1, 2}});
    prompter.queueAnswer(Prompter::Answer::Yes);
    EXPECT_TRUE(logic.close());
    EXPECT_EQ(reloadedContractInfo().integer(QStringLiteral("zCoCoCo1")), 2);
}
