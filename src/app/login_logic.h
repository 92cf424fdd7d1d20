#pragma once

#include <QDate>
#include <QString>

#include "base/prompter.h"
#include "store/survey_state.h"

namespace app {

/// The expiry rule of the password: valid 90 days from its last change.
struct PasswordExpiry
{
    QString text;
    bool mustChange = false;
};

/// PasswordExpiryText: the text shown in both password dialogs and whether the
/// password has expired (the change dialog then follows the login).
PasswordExpiry PasswordExpiryText(const QDate& lastChange, const QDate& today);

/// The login dialog's logic: three attempts, the remembered password.
class LoginLogic
{
public:
    /// Stands for the remembered password in the password box; never a real password.
    static QString rememberedPlaceholder();

    LoginLogic(store::SurveyState& state, base::Prompter& prompter, QDate today = QDate::currentDate());

    /// When the dialog is shown: attempts back to 3; returns what the dialog shows.
    struct Shown
    {
        PasswordExpiry expiry;
        QString lastAccess;    // "Ultimo Accesso: dd/mm/yyyy"
        bool remember;         // the check box ticked
        QString passwordBox;   // the placeholder when the password is remembered
    };
    Shown show();

    enum class Result { Retry, Success, Failure };
    /// "OK" with the typed text (the placeholder counts as the right password when the
    /// password is remembered). A wrong password shows its warning and leaves the dialog
    /// open; the third ends with failure. On success CONSERVA_PASSWORD follows the check
    /// box, and a stored value of the earlier form is replaced by the hash form.
    Result ok(const QString& typed, bool remember);

    int attemptsLeft() const { return m_attemptsLeft; }
    bool mustChange() const { return m_mustChange; }

private:
    store::SurveyState& m_state;
    base::Prompter& m_prompter;
    QDate m_today;
    int m_attemptsLeft = 3;
    bool m_remembered = false;
    bool m_mustChange = false;
};

/// The change-password dialog's logic.
class ChangePasswordLogic
{
public:
    /// `save` writes Ente.ini (SaveEntitySettings).
    ChangePasswordLogic(store::SurveyState& state, base::Prompter& prompter, std::function<void()> save,
                        QDate today = QDate::currentDate());

    PasswordExpiry expiry() const;
    /// "OK": the tests in order; each failure shows its warning and returns false (the
    /// dialog stays open). On success the new password is stored in the hash form, the
    /// change date is today and Ente.ini is written.
    bool ok(const QString& newPassword, const QString& confirmation);

    /// The texts of the dialog.
    static QString noteText();
    static QString requirementsHeading();
    static QString requirementsFirst();
    static QString requirementsSecond();

private:
    store::SurveyState& m_state;
    base::Prompter& m_prompter;
    std::function<void()> m_save;
    QDate m_today;
};

} // namespace app
