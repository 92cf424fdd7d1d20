#pragma once

#include "forms/ui/form_line_edit.h"

namespace forms::ui {

/// A number box of the forms: not negative, with a fixed number of decimals, shown with
/// thousands dots and a decimal comma ("1.234,50") while it does not have the focus and
/// as plain digits while it is edited. At most `maxChars` characters can be typed; a
/// value above the maximum is brought back to the maximum as soon as it is typed.
class NumberBox : public FormLineEdit
{
    Q_OBJECT

public:
    explicit NumberBox(QWidget* parent = nullptr);

    void setDecimals(int decimals);
    /// 0: no upper bound.
    void setMaximum(double maximum) { m_maximum = maximum; }
    void setMaxChars(int maxChars);

    double value() const { return m_value; }
    /// Shows a value; does not report it as an edit.
    void setValue(double value);

signals:
    /// The user changed the value (while typing, and when leaving brought it back to
    /// the maximum).
    void valueEdited(double value);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void typed(const QString& text);
    void showFormatted();
    QString plainText() const;

    double m_value = 0.0;
    double m_maximum = 0.0;
    int m_decimals = 0;
    int m_maxChars = 0;
};

} // namespace forms::ui
