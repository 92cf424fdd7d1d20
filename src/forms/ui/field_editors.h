#pragma once

#include <QHash>
#include <QObject>

#include "forms/field_def.h"
#include "forms/form_values.h"

class QGridLayout;
class QWidget;

namespace forms::ui {

class FormLineEdit;
class NumberBox;
class RadioGroup;

/// The controls of the S.I. forms, made from their field definitions and kept by key:
/// shows a form's values in them and reports each edit of the user by key.
class FieldEditors : public QObject
{
    Q_OBJECT

public:
    explicit FieldEditors(QObject* parent = nullptr);

    /// Makes the control of a field (named after the field's control), without label.
    QWidget* create(const FieldDef& field, QWidget* parent);
    /// A code box of the member municipalities (at most 5 characters, kept as typed).
    FormLineEdit* createCode(const QString& control, const QString& key, QWidget* parent);
    /// Adds the field as a row of the grid: its heading (if any) on a row of its own, then
    /// the question on the left and its control on the right. Returns the control.
    QWidget* addRow(const FieldDef& field, QGridLayout* grid, int& row, QWidget* parent);

    RadioGroup* radio(const QString& key) const;
    NumberBox* number(const QString& key) const;
    FormLineEdit* text(const QString& key) const;

    /// Shows the values; nothing is reported as an edit meanwhile.
    void show(const FormValues& values);

signals:
    void choiceEdited(const QString& key, int index);
    void numberEdited(const QString& key, double value);
    void textEdited(const QString& key, const QString& text);

private:
    QHash<QString, RadioGroup*> m_radios;
    QHash<QString, NumberBox*> m_numbers;
    QHash<QString, FormLineEdit*> m_texts;
    bool m_showing = false;
};

} // namespace forms::ui
