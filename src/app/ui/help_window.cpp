#include "app/ui/help_window.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "app/help_file.h"
#include "app/ui/artwork.h"
#include "base/error.h"
#include "base/prompter.h"

namespace app::ui {

HelpWindow::HelpWindow(base::Prompter& prompter, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_prompter(prompter)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Guida"));
    setWindowIcon(artwork::toolIcon(artwork::ToolIcon::Manual));
    resize(760, 620);

    m_browser = new QTextBrowser(this);
    m_browser->setOpenExternalLinks(false);
    m_browser->setOpenLinks(true);

    auto* contents = new QPushButton(QStringLiteral("Sommario"), this);
    auto* back = new QPushButton(QStringLiteral("Indietro"), this);
    auto* forward = new QPushButton(QStringLiteral("Avanti"), this);
    auto* close = new QPushButton(QStringLiteral("Chiudi"), this);
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(contents, &QPushButton::clicked, this, [this] {
        m_browser->moveCursor(QTextCursor::Start);
        m_browser->ensureCursorVisible();
    });
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* bar = new QHBoxLayout;
    bar->addWidget(contents);
    bar->addWidget(back);
    bar->addWidget(forward);
    bar->addStretch();
    bar->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_browser);
}

bool HelpWindow::open(const QString& path)
{
    HelpFile help;
    try {
        help = HelpFile::load(path);
    } catch (const base::Error& e) {
        m_prompter.message(e.userText(), base::Prompter::Icon::Error);
        return false;
    }
    if (path != m_path) {
        m_browser->clearHistory();
        m_browser->setHtml(help.html());
        m_path = path;
        m_topics = help.topics();
    }
    const QString title = help.title();
    setWindowTitle(title.isEmpty() ? QStringLiteral("Guida") : title);
    return true;
}

void HelpWindow::present()
{
    show();
    raise();
    activateWindow();
}

void HelpWindow::showContents(const QString& path)
{
    if (!open(path))
        return;
    m_browser->moveCursor(QTextCursor::Start);
    m_browser->ensureCursorVisible();
    present();
}

void HelpWindow::showTopic(const QString& path, int context)
{
    if (!open(path))
        return;
    present();
    if (m_topics.contains(context)) {
        m_browser->scrollToAnchor(HelpFile::anchorFor(context));
    } else {
        m_browser->moveCursor(QTextCursor::Start);
        m_browser->ensureCursorVisible();
    }
}

} // namespace app::ui
