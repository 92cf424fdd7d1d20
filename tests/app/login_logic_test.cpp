/*
 * Covers the password rules: the expiry text, the login with its three attempts, and the change of
 * password. Login holds a survey state filled with a stored password, a remember flag and two
 * dates, plus a prompter that records the messages. The logic classes read and write that state,
 * so tests check the outcome both in the returned result and in the stored keys. The current day
 * is passed in, which keeps the day counts the same whenever the tests run.
 */
#include <gtest/gtest.h>

#include "app/login_logic.h"
#include "store/password.h"
#include "support/scripted_prompter.h"

using namespace app;

namespace {

const QDate TODAY(2017, 3, 1);
const QString WRONG = QStringLiteral("Password errata.\r\rPoni attenzione al tipo di carattere maiuscolo e minuscolo "
                                     "presenti nella password.");
const QString THIRD = QStringLiteral("Eseguiti i tre tentativi di accesso. Il programma verrà chiuso.");

struct Login
{
    Login(const QString& stored, const char* remember = "0")
    {
        state.setText(QStringLiteral("PASSWORD"), stored);
        state.setText(QStringLiteral("CONSERVA_PASSWORD"), QString::fromLatin1(remember));
        // Ten days used out of ninety leave the 80 days that the login test expects to read.
        state.setDate(QStringLiteral("LAST_PASSWORD_CHANGE"), TODAY.addDays(-10));
        state.setDate(QStringLiteral("LAST_LOGIN"), QDate(2017, 2, 27));
    }
    store::SurveyState state;
    testsupport::ScriptedPrompter prompter;
};

} // namespace

TEST(PasswordExpiry, TextsAndMustChangeByDays)
{
    struct Case
    {
        int daysAgo;
        const char* text;
        bool mustChange;
    };
    // The rows sit around the changes of wording: 89 days ago leaves 1 day and takes the singular,
    // 90 is the first day that counts as expired and forces a change, and 91 is one day past it,
    // singular again.
    const Case cases[] = {
        {0, "La password scade tra 90 giorni !", false},  {84, "La password scade tra 6 giorni !", false},
        {85, "La password scade tra 5 giorni !", false},  {88, "La password scade tra 2 giorni !", false},
        {89, "La password scade tra 1 giorno.", false},   {90, "La password è scaduta !!", true},
        {91, "La password è scaduta da 1 giorno.", true}, {92, "La password è scaduta da 2 giorni.", true},
    };
    for (const Case& c : cases) {
        const PasswordExpiry e = PasswordExpiryText(TODAY.addDays(-c.daysAgo), TODAY);
        EXPECT_EQ(e.text, QString::fromUtf8(c.text)) << c.daysAgo;
        EXPECT_EQ(e.mustChange, c.mustChange) << c.daysAgo;
    }
}

TEST(Login, TwoWrongPasswordsThenTheRightOne)
{
    Login t(store::password::hash(QStringLiteral("Giusta2016")));
    LoginLogic logic(t.state, t.prompter, TODAY);
    const LoginLogic::Shown shown = logic.show();
    EXPECT_EQ(shown.lastAccess, QStringLiteral("Ultimo Accesso: 27/02/2017"));
    EXPECT_EQ(shown.expiry.text, QStringLiteral("La password scade tra 80 giorni !"));
    EXPECT_FALSE(shown.remember);
    EXPECT_TRUE(shown.passwordBox.isEmpty());

    // Differs from the stored password only in the case of its first letter, which is enough to be
    // refused.
    EXPECT_EQ(logic.ok(QStringLiteral("giusta2016"), false), LoginLogic::Result::Retry);
    EXPECT_EQ(logic.ok(QStringLiteral("sbagliata"), false), LoginLogic::Result::Retry);
    // The third attempt may still succeed; its remember argument is what turns the stored flag
    // from "0" to "1".
    EXPECT_EQ(logic.ok(QStringLiteral("Giusta2016"), true), LoginLogic::Result::Success);
    EXPECT_EQ(t.prompter.texts(), (QStringList{WRONG, WRONG}));
    EXPECT_EQ(t.prompter.shown()[0].caption, QStringLiteral("Login"));
    EXPECT_EQ(t.state.text(QStringLiteral("CONSERVA_PASSWORD")), QStringLiteral("1"));

    // The counter starts again at every showing.
    logic.show();
    EXPECT_EQ(logic.attemptsLeft(), 3);
}

TEST(Login, ThirdWrongPasswordFails)
{
    Login t(store::password::hash(QStringLiteral("Giusta2016")));
    LoginLogic logic(t.state, t.prompter, TODAY);
    logic.show();
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(logic.ok(QStringLiteral("x"), false), LoginLogic::Result::Retry);
    // The same wrong password now gives Failure: two attempts were used up by the loop, and this
    // one is the last.
    EXPECT_EQ(logic.ok(QStringLiteral("x"), false), LoginLogic::Result::Failure);
    // The final message takes the place of the usual wrong-password text.
    EXPECT_EQ(t.prompter.texts().last(), THIRD);
    EXPECT_EQ(t.prompter.shown().back().icon, base::Prompter::Icon::Error);
}

TEST(Login, RememberedPasswordAndEarlierFormUpgrade)
{
    const QString earlier = store::password::encodeEarlierForm(QStringLiteral("Vecchia1"), QStringLiteral("0123456789ABCDEF"));
    Login t(earlier, "1");
    LoginLogic logic(t.state, t.prompter, TODAY);
    const LoginLogic::Shown shown = logic.show();
    EXPECT_TRUE(shown.remember);
    EXPECT_EQ(shown.passwordBox, LoginLogic::rememberedPlaceholder());
    // The box receives a fixed placeholder, so the stored password does not appear in the dialog.
    EXPECT_FALSE(shown.passwordBox.contains(QStringLiteral("Vecchia1")));
    // With the flag set, handing the placeholder back unchanged counts as the right password. The
    // same successful login rewrites the stored value in the hash form and, since remember is
    // false here, clears the flag.
    EXPECT_EQ(logic.ok(shown.passwordBox, false), LoginLogic::Result::Success);
    const QString stored = t.state.text(QStringLiteral("PASSWORD"));
    EXPECT_TRUE(store::password::isHashForm(stored));
    EXPECT_TRUE(store::password::verify(QStringLiteral("Vecchia1"), stored));
    EXPECT_EQ(t.state.text(QStringLiteral("CONSERVA_PASSWORD")), QStringLiteral("0"));

    // Without the remembered flag the placeholder is just a wrong password.
    Login plain(store::password::hash(QStringLiteral("Giusta2016")), "0");
    LoginLogic other(plain.state, plain.prompter, TODAY);
    other.show();
    EXPECT_EQ(other.ok(LoginLogic::rememberedPlaceholder(), false), LoginLogic::Result::Retry);
}

TEST(Login, ExpiredPasswordStillLogsIn)
{
    Login t(store::password::hash(QStringLiteral("Giusta2016")));
    // Replaces the ten days set by the constructor with exactly ninety, the first expired day.
    t.state.setDate(QStringLiteral("LAST_PASSWORD_CHANGE"), TODAY.addDays(-90));
    LoginLogic logic(t.state, t.prompter, TODAY);
    EXPECT_EQ(logic.show().expiry.text, QStringLiteral("La password è scaduta !!"));
    EXPECT_EQ(logic.ok(QStringLiteral("Giusta2016"), false), LoginLogic::Result::Success);
    // Expiry does not block the login; the caller has to ask mustChange afterwards.
    EXPECT_TRUE(logic.mustChange());
}

TEST(ChangePassword, TestsInOrderThenStoresTheHash)
{
    Login t(store::password::hash(QStringLiteral("Attuale2016")));
    int saves = 0;
    ChangePasswordLogic logic(t.state, t.prompter, [&] { ++saves; }, TODAY);
    struct Case
    {
        const char* newPassword;
        const char* confirmation;
        const char* message;
    };
    // Each row breaks a single rule, so its message cannot come from another one: the first pair
    // is long enough and new but differs, "Corta1" matches its confirmation but has 6 characters,
    // and "Attuale2016" is long enough and confirmed but equals the current password.
    const Case refused[] = {
        {"Nuova2017", "Nuova2018", "Attenzione la password e la password di conferma non corrispondono."},
        {"Corta1", "Corta1", "Attenzione la password deve essere di almeno 8 caratteri."},
        {"Attuale2016", "Attuale2016", "Attenzione la nuova password deve essere diversa dalla precedente."},
    };
    for (const Case& c : refused) {
        EXPECT_FALSE(logic.ok(QString::fromUtf8(c.newPassword), QString::fromUtf8(c.confirmation)));
        EXPECT_EQ(t.prompter.texts().last(), QString::fromUtf8(c.message));
        EXPECT_EQ(t.prompter.shown().back().caption, QStringLiteral("Cambio password"));
    }
    // A refusal must leave before the save callback is called.
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(logic.ok(QStringLiteral("Otto8888"), QStringLiteral("Otto8888"))); // exactly 8 characters
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(store::password::verify(QStringLiteral("Otto8888"), t.state.text(QStringLiteral("PASSWORD"))));
    // The change date moves to today, so the ninety days start again.
    EXPECT_EQ(t.state.date(QStringLiteral("LAST_PASSWORD_CHANGE")), TODAY);
}
