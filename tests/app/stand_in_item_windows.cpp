/*
 * Builds simple widgets that satisfy the item-window interfaces, and a factory that hands them to
 * a main window under test. Both kinds of window start hidden in the work area. A table counts as
 * open while it holds a tag: loadTable() sets the tag, and close() clears it before reporting
 * through the callback, which the factory ties to itemClosed() of that main window's logic.
 */
#include "stand_in_item_windows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "app/main_window_logic.h"

namespace apptest {

StandInTableWindow::StandInTableWindow(QWidget* workArea, std::function<void()> onClosed)
    : QWidget(workArea)
    , m_onClosed(std::move(onClosed))
{
    setObjectName(QStringLiteral("FormTab"));
    m_title = new QLabel(this);
    auto* close = new QPushButton(QStringLiteral("Chiudi tabella"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    // The local button hides the method's name here, so the call needs this->.
    connect(close, &QPushButton::clicked, this, [this] { this->close(); });
    auto* bar = new QHBoxLayout(this);
    bar->addWidget(m_title);
    bar->addWidget(close);
    QWidget::hide();
}

bool StandInTableWindow::close()
{
    m_tag.clear();
    QWidget::hide();
    // By now the tag is empty and the widget hidden, so the receiver already finds the table
    // closed.
    if (m_onClosed)
        m_onClosed();
    return true;
}

void StandInTableWindow::loadTable(const store::TableDef& table)
{
    m_tag = table.tag;
}

void StandInTableWindow::setTitle(const QString& caption)
{
    m_title->setText(caption);
}

StandInFormWindow::StandInFormWindow(int itemCode, QWidget* workArea)
    : QWidget(workArea)
{
    setObjectName(QStringLiteral("form") + QString::number(itemCode));
    QWidget::hide();
}

app::ui::MainWindow::ItemWindowFactory standInFactory(std::function<app::ItemWindow*(int itemCode)> forms)
{
    app::ui::MainWindow::ItemWindowFactory factory;
    factory.table = [](app::ui::MainWindow& main, QWidget* workArea) -> app::TableItemWindow* {
        return new StandInTableWindow(workArea, [&main] { main.logic().itemClosed(); });
    };
    factory.form = [forms](app::ui::MainWindow&, QWidget* workArea, int code) -> app::ItemWindow* {
        // An empty forms function takes the same way as a null result.
        if (app::ItemWindow* given = forms ? forms(code) : nullptr)
            return given;
        return new StandInFormWindow(code, workArea);
    };
    return factory;
}

} // namespace apptest
