/*
 * Builds a small fixed dialog from nested layouts, emblem on the left and texts on the right, with
 * the OK button below closing it as accepted.
 */
#include "app/ui/about_box.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/shell_texts.h"
#include "app/ui/artwork.h"
#include "base/ui/qt_prompter.h"

namespace app::ui {

AboutBox::AboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Informazioni su..."));

    auto* picture = new QLabel(this);
    picture->setPixmap(artwork::emblem(96));
    picture->setAlignment(Qt::AlignTop);

    // The heading separates its lines with "\r", which displayText() turns into line breaks; the
    // plain text format keeps the label from reading the text as markup.
    auto* heading = new QLabel(base::ui::QtPrompter::displayText(texts::aboutHeading()), this);
    heading->setObjectName(QStringLiteral("lbHeading"));
    heading->setTextFormat(Qt::PlainText);
    heading->setStyleSheet(QStringLiteral("color:#1f3a68; font-weight:bold;"));

    auto* version = new QLabel(texts::versionText(), this);
    version->setObjectName(QStringLiteral("lbVersion"));

    auto* texts = new QVBoxLayout;
    texts->addWidget(heading);
    texts->addSpacing(12);
    texts->addWidget(version);
    // Takes up the spare height, so the texts stay level with the top-aligned emblem.
    texts->addStretch();

    auto* body = new QHBoxLayout;
    body->addWidget(picture);
    body->addSpacing(16);
    body->addLayout(texts);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 14);
    layout->addLayout(body);
    layout->addSpacing(12);
    layout->addWidget(buttons);
    // Holds the dialog at the size its contents ask for, so a longer heading enlarges it and the
    // user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace app::ui
