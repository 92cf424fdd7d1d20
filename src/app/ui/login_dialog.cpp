/*
 * Builds two modal password dialogs, one asking for the current password and one for a new
 * password typed twice. Each constructor lays out its widgets once; run() then refills them from
 * the logic object and blocks in exec() until the dialog ends. OK hands the typed text to the
 * logic, whose answer decides whether the dialog closes or stays open. The dialogs hold their
 * logic by reference, so it must outlive them.
 */
#include "app/ui/login_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/artwork.h"

namespace app::ui {

namespace {

// Hands the two labels back through the reference parameters, overwriting whatever the caller's
// pointers held. The labels are children of the panel and the panel of `parent`, so the caller
// deletes none of them.
QWidget* captionPanel(QLabel*& first, QLabel*& second, QWidget* parent)
{
    auto* panel = new QWidget(parent);
    // A plain child widget lets its parent's background show through; without this the Window
    // colour set below would not be painted.
    panel->setAutoFillBackground(true);
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, QColor(0x1f, 0x3f, 0x73));
    p.setColor(QPalette::WindowText, Qt::white);
    panel->setPalette(p);
    auto* layout = new QVBoxLayout(panel);
    first = new QLabel(panel);
    second = new QLabel(panel);
    for (QLabel* l : {first, second}) {
        l->setAlignment(Qt::AlignCenter);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        layout->addWidget(l);
    }
    return panel;
}

} // namespace

// The caption labels, the tick and the password box get no content here: run() fills them before
// each showing.
LoginDialog::LoginDialog(LoginLogic& logic, const QString& firstAccessHint, QWidget* parent)
    : QDialog(parent)
    , m_logic(logic)
{
    setWindowTitle(QStringLiteral("Login"));
    setObjectName(QStringLiteral("TdlgUserLogin"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(captionPanel(m_expiry, m_lastAccess, this));

    auto* hintRow = new QHBoxLayout;
    auto* picture = new QLabel(this);
    picture->setPixmap(artwork::applicationIcon().pixmap(48, 48));
    hintRow->addWidget(picture);
    auto* hint = new QLabel(firstAccessHint, this);
    hint->setWordWrap(true);
    hintRow->addWidget(hint, 1);
    layout->addLayout(hintRow);

    auto* form = new QFormLayout;
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("edtPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Password"), m_password);
    layout->addLayout(form);
    m_remember = new QCheckBox(QStringLiteral("Conserva per il prossimo accesso"), this);
    layout->addWidget(m_remember);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
    // Return in the password box then presses OK.
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &LoginDialog::okClicked);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(420);
}

// Takes a fresh snapshot from the logic on each call, so the same dialog can be shown again
// without keeping what was typed last time.
bool LoginDialog::run()
{
    const LoginLogic::Shown s = m_logic.show();
    m_expiry->setText(s.expiry.text);
    m_lastAccess->setText(s.lastAccess);
    m_remember->setChecked(s.remember);
    m_password->setText(s.passwordBox);
    m_password->setFocus();
    m_failed = false;
    return exec() == QDialog::Accepted;
}

// Success and Failure both end exec(), so run() returns true or false. Retry keeps the dialog open
// with an emptied, focused box and leaves the tick as the user set it.
void LoginDialog::okClicked()
{
    switch (m_logic.ok(m_password->text(), m_remember->isChecked())) {
    case LoginLogic::Result::Success:
        accept();
        break;
    case LoginLogic::Result::Failure:
        reject();
        break;
    case LoginLogic::Result::Retry:
        m_password->clear();
        m_password->setFocus();
        break;
    }
}

ChangePasswordDialog::ChangePasswordDialog(ChangePasswordLogic& logic, QWidget* parent)
    : QDialog(parent)
    , m_logic(logic)
{
    setWindowTitle(QStringLiteral("Cambio password"));
    setObjectName(QStringLiteral("TdlgUserChangePwd"));
    auto* layout = new QVBoxLayout(this);
    // captionPanel() sets this pointer before the first use below; the panel's second label
    // becomes m_expiry.
    QLabel* title = nullptr;
    layout->addWidget(captionPanel(title, m_expiry, this));
    title->setText(QStringLiteral("Decreto Legislativo 196/03"));
    for (const QString& text : {ChangePasswordLogic::noteText(), ChangePasswordLogic::requirementsHeading(),
                                ChangePasswordLogic::requirementsFirst(), ChangePasswordLogic::requirementsSecond()}) {
        auto* label = new QLabel(base::withLineFeeds(text), this);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    auto* form = new QFormLayout;
    m_new = new QLineEdit(this);
    m_confirm = new QLineEdit(this);
    for (QLineEdit* e : {m_new, m_confirm})
        e->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Nuova password:"), m_new);
    form->addRow(QStringLiteral("Conferma password:"), m_confirm);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
    // When the logic refuses the pair, the dialog stays open with both boxes as typed, so the user
    // can correct one of them.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (m_logic.ok(m_new->text(), m_confirm->text()))
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(460);
}

// Both boxes are emptied first, so a password typed in an earlier, cancelled showing does not come
// back.
bool ChangePasswordDialog::run()
{
    m_expiry->setText(m_logic.expiry().text);
    m_new->clear();
    m_confirm->clear();
    m_new->setFocus();
    return exec() == QDialog::Accepted;
}

} // namespace app::ui
