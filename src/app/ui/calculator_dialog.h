#pragma once

#include <optional>

#include <QDialog>

#include "app/calculator.h"

class QLineEdit;

namespace app::ui {

/// "Calcolatrice": a desk calculator over app::Calculator, used with the mouse or the
/// keyboard (digits, comma or dot, + - * /, "=", Backspace, Delete to clear). Enter
/// completes a pending operation, and with none pending confirms like "OK", which hands
/// back the result; "Annulla" and Escape cancel.
class CalculatorDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CalculatorDialog(QWidget* parent = nullptr);

    /// Shows the dialog modally, starting from 0: the result, or nothing when cancelled.
    static std::optional<double> run(QWidget* parent);

    std::optional<double> result() const { return m_result; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();
    void confirm();

    Calculator m_calculator;
    QLineEdit* m_display;
    QPushButton* m_ok = nullptr;
    std::optional<double> m_result;
};

} // namespace app::ui
