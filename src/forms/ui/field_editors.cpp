/*
 * Makes the input controls for field definitions, keeps them in three hashes by field key, and
 * carries values both ways. The kind of field decides between a radio group, a number box and a
 * text box, and each control's edit signal is passed on together with its key. In the other
 * direction, show writes a set of values into the controls made so far. The m_showing flag links
 * the two: while it is set, the edit handlers stay silent.
 */
#include "forms/ui/field_editors.h"

#include <limits>

#include <QGridLayout>
#include <QLabel>

#include "forms/ui/form_palette.h"
#include "forms/ui/form_widget.h"
#include "forms/ui/number_box.h"
#include "forms/ui/radio_group.h"

namespace forms::ui {

FieldEditors::FieldEditors(QObject* parent)
    : QObject(parent)
{
}

QWidget* FieldEditors::create(const FieldDef& field, QWidget* parent)
{
    // The handlers below capture this copy, so they do not depend on the field definition
    // outliving the call.
    const QString key = field.key;
    if (isChoice(field.kind)) {
        const Qt::Orientation orientation =
            field.kind == FieldKind::SecretaryChoice ? Qt::Vertical : Qt::Horizontal;
        auto* group = new RadioGroup(QString(), choiceItems(field.kind), orientation, parent);
        group->setObjectName(field.control);
        FormWidget::markField(group, key);
        if (field.kind != FieldKind::SecretaryChoice && field.kind != FieldKind::YesNoNull)
            group->setBackground(palette::required());
        connect(group, &RadioGroup::chosen, this, [this, key](int index) {
            if (!m_showing)
                emit choiceEdited(key, index);
        });
        m_radios.insert(key, group);
        return group;
    }
    if (isNumber(field.kind)) {
        auto* box = new NumberBox(parent);
        box->setObjectName(field.control);
        FormWidget::markField(box, key);
        const bool percentage = field.kind == FieldKind::Percentage;
        box->setDecimals(percentage ? 2 : 0);
        // Percentages have two decimals and the field's own maximum; other numbers are whole and
        // stop at the largest int.
        box->setMaximum(percentage ? field.maximum : double(std::numeric_limits<int>::max()));
        box->setMaxChars(field.maxLength);
        box->setBaseColour(percentage ? palette::required() : palette::optional());
        box->setFixedWidth(140);
        connect(box, &NumberBox::valueEdited, this, [this, key](double value) {
            if (!m_showing)
                emit numberEdited(key, value);
        });
        m_numbers.insert(key, box);
        return box;
    }
    auto* edit = createCode(field.control, key, parent);
    edit->setUpperCase(field.kind == FieldKind::UpperCode);
    // createCode has already set a limit of 5 characters, which stands when the field gives no
    // positive length.
    if (field.maxLength > 0)
        edit->setMaxLength(field.maxLength);
    return edit;
}

FormLineEdit* FieldEditors::createCode(const QString& control, const QString& key, QWidget* parent)
{
    auto* edit = new FormLineEdit(parent);
    edit->setObjectName(control);
    FormWidget::markField(edit, key);
    edit->setMaxLength(5);
    edit->setBaseColour(palette::required());
    edit->setFixedWidth(80);
    connect(edit, &QLineEdit::textEdited, this, [this, key](const QString& text) {
        if (!m_showing)
            emit textEdited(key, text);
    });
    // Keys must be unique among the text boxes: a second insert replaces the pointer, and show
    // would no longer reach the first box.
    m_texts.insert(key, edit);
    return edit;
}

// The row argument is the caller's counter and is left at the next free row: a field with a
// heading uses two rows, one without uses one.
QWidget* FieldEditors::addRow(const FieldDef& field, QGridLayout* grid, int& row, QWidget* parent)
{
    if (!field.heading.isEmpty()) {
        auto* heading = new QLabel(field.heading, parent);
        QFont f = heading->font();
        f.setBold(true);
        heading->setFont(f);
        heading->setWordWrap(true);
        grid->addWidget(heading, row++, 0, 1, 2);
    }
    QWidget* control = create(field, parent);
    // Without a label there is nothing for the left column, so the control spans both.
    if (field.label.isEmpty()) {
        grid->addWidget(control, row++, 0, 1, 2);
    } else {
        auto* label = new QLabel(field.label, parent);
        label->setWordWrap(true);
        label->setBuddy(control);
        label->setObjectName(field.control + QStringLiteral("Label"));
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row++, 1, Qt::AlignLeft | Qt::AlignVCenter);
    }
    return control;
}

// Returns null when no radio group was made for the key, even if a control of another type has it.
RadioGroup* FieldEditors::radio(const QString& key) const
{
    return m_radios.value(key);
}

NumberBox* FieldEditors::number(const QString& key) const
{
    return m_numbers.value(key);
}

FormLineEdit* FieldEditors::text(const QString& key) const
{
    return m_texts.value(key);
}

void FieldEditors::show(const FormValues& values)
{
    m_showing = true;
    // Only controls whose value differs are touched, so that the box being typed in
    // keeps its cursor.
    for (auto it = m_radios.cbegin(); it != m_radios.cend(); ++it) {
        if (it.value()->index() != values.choice(it.key()))
            it.value()->setIndex(values.choice(it.key()));
    }
    // A number box is left alone only when it has the focus and already holds the value; without
    // the focus it is set even if equal.
    for (auto it = m_numbers.cbegin(); it != m_numbers.cend(); ++it) {
        if (it.value()->value() != values.number(it.key()) || !it.value()->hasFocus())
            it.value()->setValue(values.number(it.key()));
    }
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it) {
        if (it.value()->text() != values.text(it.key()))
            it.value()->setText(values.text(it.key()));
    }
    m_showing = false;
}

} // namespace forms::ui
