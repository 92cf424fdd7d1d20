#pragma once

#include <QLayout>
#include <QList>

namespace tables::ui {

/// Lays its widgets out left to right at their preferred sizes, vertically centred on
/// their line, and starts a new line below when the next one does not fit the width: a
/// toolbar that stays whole on a narrow window instead of hiding its last commands.
class WrappingRowLayout : public QLayout
{
public:
    explicit WrappingRowLayout(QWidget *parent = nullptr, int spacing = 2);
    ~WrappingRowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return static_cast<int>(m_items.size()); }
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    /// Places the visible items in `rect` (only measures without `apply`); returns the
    /// height used.
    int arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items;
    int m_spacing;
};

} // namespace tables::ui
