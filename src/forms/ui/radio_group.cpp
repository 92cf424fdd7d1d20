/*
 * Builds a box of radio buttons whose ids in the button group are their positions in the item
 * list, so the index set, read or signalled is the button id itself.
 */
#include "forms/ui/radio_group.h"

#include <QBoxLayout>
#include <QRadioButton>

namespace forms::ui {

RadioGroup::RadioGroup(const QString& title, const QStringList& items, Qt::Orientation orientation,
                       QWidget* parent)
    : QGroupBox(title, parent)
    , m_buttons(new QButtonGroup(this))
{
    auto* layout = orientation == Qt::Horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(this))
                                                 : static_cast<QBoxLayout*>(new QVBoxLayout(this));
    layout->setContentsMargins(6, title.isEmpty() ? 2 : 6, 6, 2);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items.at(i), this);
        m_buttons->addButton(button, i);
        layout->addWidget(button);
    }
    if (orientation == Qt::Horizontal)
        layout->addStretch(1);
    // idClicked comes from clicks and not from setChecked(), which is what keeps setIndex()
    // silent.
    connect(m_buttons, &QButtonGroup::idClicked, this, &RadioGroup::chosen);
}

void RadioGroup::setIndex(int index)
{
    if (QAbstractButton* button = m_buttons->button(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while all are cleared. An index without a button ends here too: with three items,
    // setIndex(3) clears the group just as -1 does.
    m_buttons->setExclusive(false);
    for (QAbstractButton* b : m_buttons->buttons())
        b->setChecked(false);
    m_buttons->setExclusive(true);
}

void RadioGroup::setBackground(const QColor& colour)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
    if (title().isEmpty()) {
        // Without a title the group is a plain framed box of the given colour.
        setStyleSheet(QStringLiteral("QGroupBox { background-color: %1; border: 1px solid #a0a0a0; margin: 0px; }")
                          .arg(colour.name()));
    }
}

} // namespace forms::ui
