/*
 * Shows a list of checkable rows above two buttons and passes the ticked row numbers to a
 * callback. The callback decides whether the dialog closes as accepted; the second button always
 * rejects. The tick state is kept in the list items alone, so reading and changing ticks both go
 * straight to the list widget.
 */
#include "tables/ui/check_list_dialog.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tables::ui {

CheckListDialog::CheckListDialog(const QString& title, const QStringList& items, const QString& actText,
                                 const QString& closeText, std::function<bool(const std::vector<int>&)> act,
                                 QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_list(new QListWidget(this))
    , m_act(new QPushButton(actText, this))
{
    setWindowTitle(title);
    m_list->setObjectName(QStringLiteral("jvlb1"));
    for (const QString& text : items) {
        auto* item = new QListWidgetItem(text, m_list);
        // Leaving out the selectable flag means a row can be ticked but not highlighted.
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(Qt::Unchecked);
    }
    m_act->setObjectName(QStringLiteral("Button1"));
    auto* close = new QPushButton(closeText, this);
    close->setObjectName(QStringLiteral("Button2"));
    // The lambda holds its own copy of act. When act returns false the dialog stays open with its
    // ticks unchanged.
    connect(m_act, &QPushButton::clicked, this, [this, act] {
        if (act(ticked()))
            accept();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_act);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(360, 460);
}

std::vector<int> CheckListDialog::ticked() const
{
    // Row numbers count from 0 in list order: with the first and third of three items ticked, the
    // result is {0, 2}.
    std::vector<int> rows;
    for (int i = 0; i < m_list->count(); ++i) {
        if (m_list->item(i)->checkState() == Qt::Checked)
            rows.push_back(i);
    }
    return rows;
}

void CheckListDialog::untickAll()
{
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(Qt::Unchecked);
}

void CheckListDialog::setTicked(int row, bool ticked)
{
    // The row must lie between 0 and the item count minus one, as the item is used directly.
    m_list->item(row)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

} // namespace tables::ui
