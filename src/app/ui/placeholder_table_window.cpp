/*
 * Fills the place of the table window with a title, a notice naming the table's file and a close
 * button. loadTable() and setTitle() set the texts but do not show the window, which starts
 * hidden. close() forgets the table, hides the window and tells the owner through the callback.
 */
#include "app/ui/placeholder_table_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace app::ui {

PlaceholderTableWindow::PlaceholderTableWindow(QWidget* workArea, std::function<void()> onClosed)
    : QWidget(workArea)
    , m_onClosed(std::move(onClosed))
{
    setObjectName(QStringLiteral("FormTab"));
    setAutoFillBackground(true);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lbTab"));
    m_title->setStyleSheet(QStringLiteral("font-weight:bold; font-size:12pt; color:#1f3a68;"));
    auto* close = new QPushButton(QStringLiteral("Chiudi tabella"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    // `this->` is required: plain `close` would name the local button, not the method.
    connect(close, &QPushButton::clicked, this, [this] { this->close(); });
    auto* bar = new QHBoxLayout;
    bar->addWidget(m_title);
    bar->addStretch();
    bar->addWidget(close);

    m_note = new QLabel(this);
    m_note->setWordWrap(true);
    m_note->setAlignment(Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addStretch();
    layout->addWidget(m_note);
    layout->addStretch(2);
    QWidget::hide();
}

// Replaces QWidget::close() for calls through this class and sends no close event. The tag is
// cleared and the window hidden before the callback, which therefore sees no table open. There is
// nothing to save, so closing always succeeds.
bool PlaceholderTableWindow::close()
{
    m_tag.clear();
    QWidget::hide();
    if (m_onClosed)
        m_onClosed();
    return true;
}

// Remembers the table's tag until close(); the notice shows the file name, while the visible title
// comes separately from setTitle().
void PlaceholderTableWindow::loadTable(const store::TableDef& table)
{
    m_tag = table.tag;
    setWindowTitle(table.tag);
    m_note->setText(QStringLiteral("La tabella ") + table.fileName +
                    QStringLiteral(" non può ancora essere mostrata in questa versione del programma."));
}

void PlaceholderTableWindow::setTitle(const QString& caption)
{
    m_title->setText(caption);
}

} // namespace app::ui
