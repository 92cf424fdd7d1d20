/*
 * Shows the online update and lets the user start, retry or leave it, while the m_update member
 * does the work. A click runs startUpdate, which resets the caption and the bar and calls start();
 * from then on the dialog only reacts to signals. Progress moves the bar, an abort or a missing
 * update changes the caption, and the finished signal gives the start button back.
 */
#include "net/ui/www_update_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "net/net_texts.h"

namespace net::ui {

namespace {

constexpr int TEXT_WIDTH = 420;

} // namespace

WwwUpdateDialog::WwwUpdateDialog(base::Prompter& prompter, UpdateSettings settings, QWidget* parent,
                                 WebUpdate::SetupRunner runner)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_update(prompter, std::move(settings), std::move(runner))
{
    setObjectName(QStringLiteral("TdlgWWWUpdate"));
    setWindowTitle(texts::updateCaption());

    m_intro = new QLabel(texts::updateIntro(), this);
    m_intro->setObjectName(QStringLiteral("Label1"));
    m_intro->setWordWrap(true);
    m_intro->setTextFormat(Qt::PlainText);
    // With a fixed width the wrapped text has a definite height, which the fixed-size layout at
    // the end needs.
    m_intro->setFixedWidth(TEXT_WIDTH);

    m_start = new QPushButton(texts::updateStartButton(), this);
    m_start->setObjectName(QStringLiteral("btnAvvia"));
    m_start->setDefault(true);
    m_close = new QPushButton(texts::updateCloseButton(), this);
    m_close->setObjectName(QStringLiteral("btnNonAggiornare"));
    connect(m_start, &QPushButton::clicked, this, &WwwUpdateDialog::startUpdate);
    // Closing is possible during an update. The request itself is stopped when the dialog, and
    // m_update with it, is destroyed.
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    // The same 0 to 100 scale that progressChanged uses, so the signal drives the bar directly.
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(16);

    connect(&m_update, &WebUpdate::progressChanged, m_progress, &QProgressBar::setValue);
    connect(&m_update, &WebUpdate::aborted, this, [this] {
        setWindowTitle(texts::updateAbortedCaption());
        m_progress->setValue(0);
    });
    connect(&m_update, &WebUpdate::noUpdateAvailable, this,
            [this] { setWindowTitle(texts::updateNotAvailableCaption()); });
    // This follows each way an update ends, the successful start of a setup included. After an
    // abort or a missing update it comes second, when the caption is already set.
    connect(&m_update, &WebUpdate::finished, this, [this] {
        // Disabling moved the focus to "Non Aggiornare"; Enter must not close the dialog.
        m_start->setEnabled(true);
        m_start->setFocus();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_start);
    buttons->addSpacing(12);
    buttons->addWidget(m_close);
    buttons->addStretch();

    auto* body = new QVBoxLayout;
    body->setContentsMargins(14, 14, 14, 10);
    body->addWidget(m_intro);
    body->addSpacing(14);
    body->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    // No outer margins, so that the progress bar reaches the edges; the text and the buttons get
    // theirs from the inner layout.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(body);
    layout->addWidget(m_progress);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void WwwUpdateDialog::run(QWidget* parent, base::Prompter& prompter, const store::InstallationSettings& installation)
{
    // The settings are read once, here, so retries within the same dialog use the same ones.
    // Leaving this function destroys the dialog, which cancels an update still running.
    WwwUpdateDialog dialog(prompter, UpdateSettings::fromInstallation(installation), parent);
    dialog.exec();
}

void WwwUpdateDialog::startUpdate()
{
    // The button comes back when the update ends, so that a failed one can be tried again;
    // a new try starts under the dialog's own caption, not the outcome of the last one.
    setWindowTitle(texts::updateCaption());
    m_progress->setValue(0);
    // Must come before start(), which can fail on the settings and emit finished before it
    // returns; disabling afterwards would leave the button off.
    m_start->setEnabled(false);
    m_update.start();
}

} // namespace net::ui
