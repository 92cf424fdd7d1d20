/*
 * Decides whether a login or a password change is accepted, working on values in the shared
 * SurveyState and reporting refusals through the Prompter. For a login, show() comes first: it
 * resets the attempts and notes whether the password is remembered, and ok() then judges each
 * entry against that. Both dialogs take their expiry text from the same function, and a successful
 * change restarts its count.
 */
#include "app/login_logic.h"

#include "base/italian.h"
#include "store/password.h"

namespace app {

namespace {

const QString PASSWORD = QStringLiteral("PASSWORD");

} // namespace

// Counts the days from today to the 90th day after the last change. A change 89 days ago gives n =
// 1, still valid; 90 days ago gives 0, the first day on which mustChange is set; 92 days ago gives
// -2, shown as 2 days overdue. With an invalid date daysTo() returns 0, so the password counts as
// expired.
PasswordExpiry PasswordExpiryText(const QDate& lastChange, const QDate& today)
{
    const qint64 n = today.daysTo(lastChange.addDays(90));
    PasswordExpiry e;
    if (n > 5) {
        e.text = QStringLiteral("La password scade tra ") + QString::number(n) + QStringLiteral(" giorni !");
    } else if (n >= 1) {
        e.text = n == 1 ? QStringLiteral("La password scade tra 1 giorno.")
                        : QStringLiteral("La password scade tra ") + QString::number(n) + QStringLiteral(" giorni !");
    } else if (n == 0) {
        e.text = QStringLiteral("La password è scaduta !!");
        e.mustChange = true;
    } else {
        e.mustChange = true;
        e.text = n == -1 ? QStringLiteral("La password è scaduta da 1 giorno.")
                         : QStringLiteral("La password è scaduta da ") + QString::number(-n) + QStringLiteral(" giorni.");
    }
    return e;
}

QString LoginLogic::rememberedPlaceholder()
{
    // Control characters cannot be typed into the password box, so the placeholder can
    // never be taken for a typed password.
    return QStringLiteral("\x01\x02\x03\x04\x05\x06\x07\x08");
}

LoginLogic::LoginLogic(store::SurveyState& state, base::Prompter& prompter, QDate today)
    : m_state(state)
    , m_prompter(prompter)
    , m_today(today)
{
}

LoginLogic::Shown LoginLogic::show()
{
    m_attemptsLeft = 3;
    const PasswordExpiry expiry = PasswordExpiryText(m_state.date(QStringLiteral("LAST_PASSWORD_CHANGE")), m_today);
    m_mustChange = expiry.mustChange;
    // Exactly "1" means remembered; an empty or different value leaves the box unticked and blank.
    m_remembered = m_state.text(QStringLiteral("CONSERVA_PASSWORD")) == u"1";
    return {expiry, QStringLiteral("Ultimo Accesso: ") + base::formatDate(m_state.date(QStringLiteral("LAST_LOGIN"))),
            m_remembered, m_remembered ? rememberedPlaceholder() : QString()};
}

LoginLogic::Result LoginLogic::ok(const QString& typed, bool remember)
{
    const QString stored = m_state.text(PASSWORD);
    // What counts is the state noted by show(), not the check box as it is now. A user who unticks
    // the box can still enter with the placeholder this time, and the next show() then offers an
    // empty box.
    const bool placeholder = m_remembered && typed == rememberedPlaceholder();
    if (!placeholder && !store::password::verify(typed, stored)) {
        // From 3, the first two wrong entries leave 2 and 1 and allow a retry; the third leaves 0
        // and ends the login.
        --m_attemptsLeft;
        if (m_attemptsLeft > 0) {
            m_prompter.message(QStringLiteral("Password errata.\r\rPoni attenzione al tipo di carattere maiuscolo e "
                                              "minuscolo presenti nella password."),
                               base::Prompter::Icon::Warning, QStringLiteral("Login"));
            return Result::Retry;
        }
        m_prompter.message(QStringLiteral("Eseguiti i tre tentativi di accesso. Il programma verrà chiuso."),
                           base::Prompter::Icon::Error, QStringLiteral("Login"));
        return Result::Failure;
    }
    // A value of the earlier form is upgraded once the user has proved the password; a
    // remembered earlier value is read back to be hashed.
    if (!store::password::isHashForm(stored)) {
        // The placeholder must not be hashed itself, or the real password would stop working at
        // the next login.
        const QString plain = placeholder ? store::password::decodeEarlierForm(stored) : typed;
        m_state.setText(PASSWORD, store::password::hash(plain));
    }
    m_state.setText(QStringLiteral("CONSERVA_PASSWORD"), remember ? QStringLiteral("1") : QStringLiteral("0"));
    return Result::Success;
}

ChangePasswordLogic::ChangePasswordLogic(store::SurveyState& state, base::Prompter& prompter,
                                         std::function<void()> save, QDate today)
    : m_state(state)
    , m_prompter(prompter)
    , m_save(std::move(save))
    , m_today(today)
{
}

PasswordExpiry ChangePasswordLogic::expiry() const
{
    return PasswordExpiryText(m_state.date(QStringLiteral("LAST_PASSWORD_CHANGE")), m_today);
}

bool ChangePasswordLogic::ok(const QString& newPassword, const QString& confirmation)
{
    // Returns false so that each test below can show its warning and leave in one statement.
    auto refuse = [&](const char* text) {
        m_prompter.message(QString::fromUtf8(text), base::Prompter::Icon::Warning, QStringLiteral("Cambio password"));
        return false;
    };
    if (newPassword != confirmation)
        return refuse("Attenzione la password e la password di conferma non corrispondono.");
    // Two empty boxes match each other and get past the first test; they are stopped here. Seven
    // characters are refused, eight pass.
    if (newPassword.size() < 8)
        return refuse("Attenzione la password deve essere di almeno 8 caratteri.");
    // The stored value is not plain text, so the comparison goes through verify() and not through
    // string equality.
    if (store::password::verify(newPassword, m_state.text(PASSWORD)))
        return refuse("Attenzione la nuova password deve essere diversa dalla precedente.");
    m_state.setText(PASSWORD, store::password::hash(newPassword));
    // Restarts the expiry count: expiry() called right after this reports 90 days left.
    m_state.setDate(QStringLiteral("LAST_PASSWORD_CHANGE"), m_today);
    // Runs after both values are set, so that the callback finds them in the state. With an empty
    // callback the change stays in the state alone.
    if (m_save)
        m_save();
    return true;
}

QString ChangePasswordLogic::noteText()
{
    return QStringLiteral("Ai fini dell'attuazione delle politiche di sicurezza il \r\nD.Lgs 196/03 prescrive l'obbligo "
                          "di cambio password \r\nal primo accesso e ogni  3 mesi");
}

QString ChangePasswordLogic::requirementsHeading()
{
    return QStringLiteral("N.B.: I requisiti per la sintassi della nuova password sono:");
}

// Ends in a colon that the dashed lines of requirementsSecond() complete, so the two texts belong
// together in this order.
QString ChangePasswordLogic::requirementsFirst()
{
    return QStringLiteral("° non deve coincidere o contenere il \"Nome Utente\"\r\n° deve essere di almeno 8 "
                          "caratteri\r\n° deve presentare almenu due delle seguenti caratteristiche:");
}

QString ChangePasswordLogic::requirementsSecond()
{
    return QStringLiteral("- contenere almeno una lettera maiuscola\r\n- contenere almeno una cifra\r\n- contenere "
                          "almeno un simbolo\r\n- non deve essere uguale alla precedente password");
}

} // namespace app
