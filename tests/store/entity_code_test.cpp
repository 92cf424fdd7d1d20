/*
 * Checks both forms of entityCode, one taking the code as text and one reading IGOP from a
 * SurveyState. A code of three or more characters must come back unchanged with no prompt; a
 * shorter one must give an empty string and one message, which the scripted prompter records.
 */
#include <gtest/gtest.h>

#include "store/entity_code.h"
#include "store/survey_state.h"
#include "support/scripted_prompter.h"

using namespace store;

namespace {

const QString ASK_FOR_IGOP =
    QStringLiteral("Inserire il codice IGOP nella maschera di personalizzazione dei dati dell'Ente.");

} // namespace

TEST(EntityCode, ReturnsAnIgopLongerThanTwoCharactersElseAsksForIt)
{
    struct Case
    {
        const char* igop;
        const char* result;
    };
    // Blanks count towards the length and are kept, so " 12" passes while " 1", with two
    // characters, does not.
    const Case cases[] = {
        {"", ""}, {"7", ""}, {"12", ""}, {" 1", ""}, {"123", "123"}, {"6144", "6144"}, {"15464", "15464"}, {" 12", " 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.igop);
        testsupport::ScriptedPrompter prompter;
        EXPECT_EQ(entityCode(QString::fromUtf8(c.igop), prompter), QString::fromUtf8(c.result));
        if (*c.result) {
            EXPECT_TRUE(prompter.shown().empty());
        } else {
            ASSERT_EQ(prompter.texts(), QStringList{ASK_FOR_IGOP});
            EXPECT_EQ(prompter.shown()[0].kind, testsupport::ScriptedPrompter::Shown::Kind::Message);
        }
    }
}

TEST(EntityCode, ReadsIgopFromTheSurveyState)
{
    SurveyState state;
    testsupport::ScriptedPrompter prompter;
    state.setText(QStringLiteral("IGOP"), QStringLiteral("00204"));
    EXPECT_EQ(entityCode(state, prompter), QStringLiteral("00204"));
    state.setText(QStringLiteral("IGOP"), QStringLiteral("04"));
    EXPECT_EQ(entityCode(state, prompter), QString());
    // Both calls share one prompter, so a single text also shows that 00204 raised no message.
    EXPECT_EQ(prompter.texts(), QStringList{ASK_FOR_IGOP});
}
