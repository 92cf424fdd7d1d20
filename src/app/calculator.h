#pragma once

#include <optional>

#include <QString>

namespace app {

/// The pocket calculator behind "Calcolatrice": digits typed one by one, a decimal
/// comma, the four operations chained left to right as on a desk calculator, "=" and
/// clear. A division by zero puts it in an error state that only clear() or a new digit
/// leaves.
class Calculator
{
public:
    enum class Operation { None, Add, Subtract, Multiply, Divide };

    static constexpr int MAX_DIGITS = 15;

    void digit(int value); // 0 to 9; beyond MAX_DIGITS digits the key is ignored
    void decimalComma();
    void operation(Operation op);
    void equals();
    void clear();
    void backspace();  // removes the last typed character of the number being typed
    void changeSign();

    /// What the display shows: the number with a decimal comma, or "Errore".
    QString display() const;
    bool hasError() const { return m_error; }
    Operation pendingOperation() const { return m_pending; }
    /// The value to hand back on confirmation: the pending operation is completed first;
    /// nothing in the error state.
    std::optional<double> result();

private:
    double entryValue() const;
    void apply(double operand);

    double m_accumulator = 0.0;
    Operation m_pending = Operation::None;
    QString m_entry = QStringLiteral("0"); // the number being typed, Italian form
    bool m_entering = false;
    double m_shown = 0.0; // the last result, shown while no number is being typed
    bool m_error = false;
};

} // namespace app
