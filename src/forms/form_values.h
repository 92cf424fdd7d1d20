#pragma once

#include <QHash>
#include <QString>

namespace forms {

/// What the controls of a form hold, keyed by the settings key each control edits:
/// radio groups as item indices (-1 for no choice), number boxes as numbers, text boxes as
/// texts. A key never set reads as -1, 0 and an empty text.
class FormValues
{
public:
    int choice(const QString& key) const { return m_choices.value(key, -1); }
    double number(const QString& key) const { return m_numbers.value(key, 0.0); }
    QString text(const QString& key) const { return m_texts.value(key); }

    /// Each setter returns whether the value changed.
    bool setChoice(const QString& key, int index);
    bool setNumber(const QString& key, double value);
    bool setText(const QString& key, const QString& value);

private:
    QHash<QString, int> m_choices;
    QHash<QString, double> m_numbers;
    QHash<QString, QString> m_texts;
};

/// The whole number a number box stores: its value truncated toward zero, held within
/// the range of the settings files' integers.
int storedInteger(double boxValue);

} // namespace forms
