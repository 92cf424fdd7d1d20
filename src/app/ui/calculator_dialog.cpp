/*
 * Runs a modal desk calculator in which keypad clicks and key presses both end in calls on the one
 * m_calculator. The dialog does no arithmetic itself: after an input, refresh() copies the
 * calculator's display text and error state into the widgets. The OK button and the Enter key meet
 * in confirm(), which stores the result and closes the dialog only when there is one. run() builds
 * a fresh dialog for each call and returns what confirm() stored.
 */
#include "app/ui/calculator_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace app::ui {

namespace {

using Op = Calculator::Operation;

} // namespace

CalculatorDialog::CalculatorDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("Calcolatrice"));
    setWindowTitle(QStringLiteral("Calcolatrice"));

    m_display = new QLineEdit(this);
    m_display->setObjectName(QStringLiteral("display"));
    m_display->setReadOnly(true);
    m_display->setAlignment(Qt::AlignRight);
    m_display->setFocusPolicy(Qt::NoFocus);
    m_display->setMinimumHeight(34);
    m_display->setStyleSheet(QStringLiteral("font-size:14pt; background:#eef5ee;"));

    auto* keys = new QGridLayout;
    // The action is copied into the click handler, and refresh() follows it so that the display
    // and OK match the new state. NoFocus stops a clicked key from taking the keyboard focus,
    // where Space would press it again.
    auto key = [this, keys](const QString& caption, int row, int col, auto action, int colSpan = 1) {
        auto* button = new QPushButton(caption, this);
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumSize(48, 36);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, action] {
            action();
            refresh();
        });
        keys->addWidget(button, row, col, 1, colSpan);
    };
    // Handlers that capture c by reference are bound to the member m_calculator, not to this local
    // name, so they stay valid after the constructor returns.
    Calculator& c = m_calculator;
    key(QStringLiteral("C"), 0, 0, [&c] { c.clear(); });
    key(QStringLiteral("←"), 0, 1, [&c] { c.backspace(); });
    key(QStringLiteral("±"), 0, 2, [&c] { c.changeSign(); });
    key(QStringLiteral("÷"), 0, 3, [&c] { c.operation(Op::Divide); });
    // Grid row 0 holds the command keys, so digit rows move down by one: 5 is found at r = 1, col
    // = 1 and goes to grid row 2, column 1.
    const int digitRows[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
    for (int r = 0; r < 3; ++r) {
        for (int col = 0; col < 3; ++col) {
            const int d = digitRows[r][col];
            key(QString::number(d), r + 1, col, [&c, d] { c.digit(d); });
        }
    }
    key(QStringLiteral("×"), 1, 3, [&c] { c.operation(Op::Multiply); });
    key(QStringLiteral("−"), 2, 3, [&c] { c.operation(Op::Subtract); });
    key(QStringLiteral("+"), 3, 3, [&c] { c.operation(Op::Add); });
    key(QStringLiteral("0"), 4, 0, [&c] { c.digit(0); }, 2);
    key(QStringLiteral(","), 4, 2, [&c] { c.decimalComma(); });
    key(QStringLiteral("="), 4, 3, [&c] { c.equals(); });

    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CalculatorDialog::confirm);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_ok->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_display);
    layout->addLayout(keys);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    refresh();
}

std::optional<double> CalculatorDialog::run(QWidget* parent)
{
    CalculatorDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.result();
}

void CalculatorDialog::refresh()
{
    m_display->setText(m_calculator.display());
    m_ok->setEnabled(!m_calculator.hasError());
}

// Enter gets here without the OK button, so a disabled OK is not enough to stop it; the test of
// m_result is what keeps the dialog open. The refresh comes first, so a failed attempt still shows
// the state the calculator was left in.
void CalculatorDialog::confirm()
{
    m_result = m_calculator.result();
    refresh();
    if (m_result)
        accept();
}

void CalculatorDialog::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    // Keys without text, such as the arrows, give a null character that matches none of the
    // character tests, so the key code decides.
    const QChar c = text.isEmpty() ? QChar() : text.at(0);
    if (c.isDigit()) {
        m_calculator.digit(c.digitValue());
    } else if (c == u',' || c == u'.') {
        m_calculator.decimalComma();
    } else if (c == u'+') {
        m_calculator.operation(Op::Add);
    } else if (c == u'-') {
        m_calculator.operation(Op::Subtract);
    } else if (c == u'*') {
        m_calculator.operation(Op::Multiply);
    } else if (c == u'/') {
        m_calculator.operation(Op::Divide);
    } else if (c == u'=') {
        m_calculator.equals();
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter first completes a pending operation, then confirms the result.
        if (m_calculator.pendingOperation() == Op::None) {
            confirm();
            return;
        }
        m_calculator.equals();
    } else if (event->key() == Qt::Key_Backspace) {
        m_calculator.backspace();
    } else if (event->key() == Qt::Key_Delete) {
        m_calculator.clear();
    } else {
        // Unhandled keys must reach the base class, which turns Escape into a reject.
        QDialog::keyPressEvent(event);
        return;
    }
    refresh();
}

} // namespace app::ui
