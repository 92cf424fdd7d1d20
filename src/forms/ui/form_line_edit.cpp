#include "forms/ui/form_line_edit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QValidator>

#include "forms/ui/form_palette.h"

namespace forms::ui {

namespace {

/// Turns every letter that reaches the box into upper case.
class UpperCaseValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString& input, int& /*pos*/) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

FormLineEdit::FormLineEdit(QWidget* parent)
    : QLineEdit(parent)
{
    applyColour(m_baseColour);
}

void FormLineEdit::setUpperCase(bool upper)
{
    setValidator(upper ? new UpperCaseValidator(this) : nullptr);
}

void FormLineEdit::setBaseColour(const QColor& colour)
{
    m_baseColour = colour;
    if (!hasFocus())
        applyColour(colour);
}

void FormLineEdit::applyColour(const QColor& colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, colour);
    setPalette(p);
}

void FormLineEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    applyColour(palette::focused());
    // Entering by Tab selects the whole text; the cursor goes to its end instead, once
    // the line edit has finished its own handling of the event.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus()) {
            deselect();
            end(false);
        }
    });
}

void FormLineEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    applyColour(m_baseColour);
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit left();
}

void FormLineEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace forms::ui
