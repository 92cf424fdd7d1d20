#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

namespace forms::ui {

/// A radio group of the forms: its items side by side (or one under the other), the
/// chosen item's index, -1 when none is chosen.
class RadioGroup : public QGroupBox
{
    Q_OBJECT

public:
    RadioGroup(const QString& title, const QStringList& items, Qt::Orientation orientation,
               QWidget* parent = nullptr);

    int index() const { return m_buttons->checkedId(); }
    /// Shows an index without reporting it as a choice of the user; -1 clears the group.
    void setIndex(int index);
    int count() const { return int(m_buttons->buttons().size()); }
    QAbstractButton* button(int index) const { return m_buttons->button(index); }
    void setBackground(const QColor& colour);

signals:
    /// The user clicked an item.
    void chosen(int index);

private:
    QButtonGroup* m_buttons;
};

} // namespace forms::ui
