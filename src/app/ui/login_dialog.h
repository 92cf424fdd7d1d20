#pragma once

#include <QDialog>

#include "app/login_logic.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace app::ui {

/// "Login": the password asked at the first activation of the main window.
class LoginDialog : public QDialog
{
    Q_OBJECT
public:
    LoginDialog(LoginLogic& logic, const QString& firstAccessHint, QWidget* parent = nullptr);

    /// ShowLogin: true on success; mustChange() then says whether the change follows.
    bool run();
    bool mustChange() const { return m_logic.mustChange(); }

private:
    void okClicked();

    LoginLogic& m_logic;
    QLabel* m_expiry;
    QLabel* m_lastAccess;
    QLineEdit* m_password;
    QCheckBox* m_remember;
    bool m_failed = false;
};

/// "Cambio password".
class ChangePasswordDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ChangePasswordDialog(ChangePasswordLogic& logic, QWidget* parent = nullptr);
    /// ShowChangePassword: true when the password was changed.
    bool run();

private:
    ChangePasswordLogic& m_logic;
    QLabel* m_expiry;
    QLineEdit* m_new;
    QLineEdit* m_confirm;
};

} // namespace app::ui
