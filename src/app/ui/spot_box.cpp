/*
 * Asks one yes/no question in a modal dialog and reduces the answer to a bool. The constructor
 * lays out an icon beside a note and a bold question, with the buttons below; ask() keeps the
 * dialog on the stack for a single exec(). The button handler ends that exec() through done(), and
 * Escape ends it as Rejected, which counts as no.
 */
#include "app/ui/spot_box.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "app/shell_texts.h"

namespace app::ui {

SpotBox::SpotBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("dlgSpotBox"));
    setWindowTitle(texts::updatePromptCaption());

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(40, 40));
    icon->setAlignment(Qt::AlignTop);

    auto* note = new QLabel(texts::updatePromptText(), this);
    note->setWordWrap(true);
    note->setTextFormat(Qt::PlainText);
    // A wrapping label has no natural width of its own; fixing it settles where lines break and so
    // how high the dialog becomes.
    note->setFixedWidth(420);
    auto* question = new QLabel(texts::updatePromptQuestion(), this);
    question->setWordWrap(true);
    question->setTextFormat(Qt::PlainText);
    question->setFixedWidth(420);
    question->setStyleSheet(QStringLiteral("font-weight:bold;"));

    auto* textColumn = new QVBoxLayout;
    textColumn->addWidget(note);
    textColumn->addSpacing(10);
    textColumn->addWidget(question);

    auto* body = new QHBoxLayout;
    body->addWidget(icon);
    body->addSpacing(10);
    body->addLayout(textColumn);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* yes = buttons->addButton(QStringLiteral("&Si"), QDialogButtonBox::YesRole);
    buttons->addButton(QStringLiteral("&No"), QDialogButtonBox::NoRole);
    yes->setDefault(true);
    // The button box only reports which button was clicked, so comparing with the yes pointer
    // decides the dialog's result.
    connect(buttons, &QDialogButtonBox::clicked, this,
            [this, yes](QAbstractButton* b) { done(b == yes ? QDialog::Accepted : QDialog::Rejected); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool SpotBox::ask(QWidget* parent)
{
    SpotBox box(parent);
    return box.exec() == QDialog::Accepted;
}

} // namespace app::ui
