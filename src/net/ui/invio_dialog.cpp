/*
 * Builds a small fixed-size dialog with a notice and two buttons, and passes the archive path to
 * the mailer when the user chooses to send. The path has to be set before the dialog runs, as
 * offer() does; send() reads it only at the click. The dialog closes with a result code, which
 * offer() does not pass on to its caller.
 */
#include "net/ui/invio_dialog.h"

#include <algorithm>
#include <exception>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "base/ui/qt_prompter.h"
#include "net/mailer.h"
#include "net/net_texts.h"

namespace net::ui {

namespace {

constexpr int CLIENT_WIDTH = 375;
constexpr int CLIENT_HEIGHT = 126;
constexpr int MAX_TEXT_WIDTH = 640;
// Equal to QDialog::Accepted. The code for "Annulla" differs from QDialog::Rejected, which is 0
// and is what Esc gives.
constexpr int RESULT_SENT = 1;
constexpr int RESULT_CANCELLED = 2;

} // namespace

InvioDialog::InvioDialog(Mailer& mailer, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_mailer(mailer)
{
    setObjectName(QStringLiteral("TdlgInvio"));
    setWindowTitle(texts::invioCaption());

    auto* bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::StyledPanel);
    bevel->setFrameShadow(QFrame::Sunken);
    // The text is converted before the label gets it, because the width loop below splits the
    // label's text at line feeds.
    auto* notice = new QLabel(base::ui::QtPrompter::displayText(texts::invioNotice()), bevel);
    notice->setObjectName(QStringLiteral("Label1"));
    notice->setWordWrap(true);
    notice->setTextFormat(Qt::PlainText);
    auto* bevelLayout = new QVBoxLayout(bevel);
    bevelLayout->setContentsMargins(8, 6, 8, 6);
    bevelLayout->addWidget(notice);

    m_send = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("Invia"), this);
    m_send->setObjectName(QStringLiteral("OKBtn"));
    m_send->setDefault(true);
    m_cancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Annulla"), this);
    m_cancel->setObjectName(QStringLiteral("CancelBtn"));
    connect(m_send, &QPushButton::clicked, this, &InvioDialog::send);
    connect(m_cancel, &QPushButton::clicked, this, [this] { done(RESULT_CANCELLED); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_send);
    buttons->addWidget(m_cancel);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(bevel, 1);
    layout->addLayout(buttons);

    // Each of the notice's lines keeps to one line where the screen allows; the dialog
    // is never smaller than its classic client area.
    int widest = 0;
    for (const QString& line : notice->text().split(QLatin1Char('\n')))
        widest = std::max(widest, notice->fontMetrics().horizontalAdvance(line));
    // A widest line of 300 pixels gives 304; one of 700 is held at 640, and word wrap breaks it.
    notice->setMinimumWidth(std::min(widest + 4, MAX_TEXT_WIDTH));
    // The 16 pixels are the layout's left and right margins of 8 each, so the frame's 359 make up
    // the client width of 375. The 40 leave room for the vertical margins and the button row.
    bevel->setMinimumSize(CLIENT_WIDTH - 16, CLIENT_HEIGHT - 40);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void InvioDialog::send()
{
    // Both buttons go off before the mailer is called, so that a second click cannot send again or
    // cancel halfway.
    m_send->setEnabled(false);
    m_cancel->setEnabled(false);
    m_mailer.sendArchive(m_archivePath);
    // The result says that sending was chosen; nothing that sendArchive reports is looked at here.
    done(RESULT_SENT);
}

void InvioDialog::offer(QWidget* parent, Mailer& mailer, base::Prompter& prompter, const QString& archivePath)
{
    try {
        InvioDialog dialog(mailer, parent);
        dialog.setArchivePath(archivePath);
        dialog.exec();
    } catch (const std::exception&) {
        prompter.message(texts::archiveCannotBeSent(), base::Prompter::Icon::Error);
    }
}

} // namespace net::ui
