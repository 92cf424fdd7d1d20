/*
 * Fills the place of an item's form with its caption, a notice that the form is not available and
 * a close button. The window starts hidden and is shown through the ItemWindow interface; its
 * button hides it and then calls the callback given at construction.
 */
#include "app/ui/placeholder_form_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "store/catalogue.h"

namespace app::ui {

PlaceholderFormWindow::PlaceholderFormWindow(int itemCode, QWidget* workArea, std::function<void()> onClosed)
    : QWidget(workArea)
    , m_onClosed(std::move(onClosed))
{
    const store::TableDef* def = store::catalogue::byItemCode(itemCode);
    // A code the catalogue does not know gives an empty caption: the title stays blank and the
    // notice has empty quotes.
    const QString caption = def ? def->treeCaption : QString();
    setObjectName(QStringLiteral("form") + QString::number(itemCode));
    setAutoFillBackground(true);

    auto* title = new QLabel(caption, this);
    title->setObjectName(QStringLiteral("lbTitle"));
    title->setStyleSheet(QStringLiteral("font-weight:bold; font-size:12pt; color:#1f3a68;"));
    auto* close = new QPushButton(QStringLiteral("Chiudi"), this);
    connect(close, &QPushButton::clicked, this, [this] {
        // Hidden before the callback runs, so isShown() already answers false inside it.
        QWidget::hide();
        if (m_onClosed)
            m_onClosed();
    });
    auto* bar = new QHBoxLayout;
    bar->addWidget(title);
    bar->addStretch();
    bar->addWidget(close);

    auto* note = new QLabel(QStringLiteral("La scheda \"") + caption +
                                QStringLiteral("\" non è ancora disponibile in questa versione del programma."),
                            this);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addStretch();
    layout->addWidget(note);
    layout->addStretch(2);
    // Without an explicit hide, a child widget appears together with its parent.
    QWidget::hide();
}

} // namespace app::ui
