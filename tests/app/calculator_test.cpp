/*
 * Runs key sequences through the calculator and checks both what it displays and the number it
 * hands back. press turns a string into calls, one per character, and the test plays one string
 * per row. Display and result are checked separately because they can differ: after "10-2,5" the
 * display still shows the second operand while the result is already 7.5.
 */
#include <gtest/gtest.h>

#include "app/calculator.h"

using app::Calculator;

namespace {

/// Presses the keys of a desk calculator: digits, ',', '+', '-', '*', '/', '=', 'C'
/// (clear), '<' (backspace), '~' (change sign).
void press(Calculator& calc, const char* keys)
{
    for (const char* k = keys; *k; ++k) {
        switch (*k) {
        case ',':
            calc.decimalComma();
            break;
        case '+':
            calc.operation(Calculator::Operation::Add);
            break;
        case '-':
            calc.operation(Calculator::Operation::Subtract);
            break;
        case '*':
            calc.operation(Calculator::Operation::Multiply);
            break;
        case '/':
            calc.operation(Calculator::Operation::Divide);
            break;
        case '=':
            calc.equals();
            break;
        case 'C':
            calc.clear();
            break;
        case '<':
            calc.backspace();
            break;
        case '~':
            calc.changeSign();
            break;
        default:
            // Any other character is taken as a digit, '7' - '0' giving 7, so key strings must
            // hold nothing but digits and the keys above.
            calc.digit(*k - '0');
        }
    }
}

TEST(Calculator, ComputesAsADeskCalculator)
{
    struct Case
    {
        const char* keys;
        const char* display;
        std::optional<double> result;
    };
    const Case cases[] = {
        {"", "0", 0.0},
        {"12,5", "12,5", 12.5},
        {"12+3=", "15", 15.0},
        {"2+3*4=", "20", 20.0},       // left to right, as on the key pad
        {"10-2,5", "2,5", 7.5},      // the result completes the pending operation
        {"7/2=", "3,5", 3.5},
        {"1/3*3=", "1", 1.0},
        {"5+*2=", "10", 10.0},        // a second operation key replaces the first
        {"9=+1=", "10", 10.0},
        {"12<<", "0", 0.0},
        {"123<", "12", 12.0},
        {"0,,5", "0,5", 0.5},
        {",5", "0,5", 0.5},
        {"5~", "-5", -5.0},
        {"3-5=", "-2", -2.0},
        {"4/0=", "Errore", std::nullopt},
        {"4/0=C7", "7", 7.0},
        {"4/0=8", "8", 8.0},
        {"1234567890123456789", "123456789012345", 123456789012345.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // A new calculator per row keeps the error left by "4/0=" from reaching the next one.
        Calculator calc;
        press(calc, c.keys);
        EXPECT_EQ(calc.display(), QString::fromLatin1(c.display));
        // After a division by zero the result is empty and not zero, hence the optional.
        EXPECT_EQ(calc.result(), c.result);
    }
}

} // namespace
