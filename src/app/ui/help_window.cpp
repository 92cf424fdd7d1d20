/*
 * Shows a help file in a text browser, with its own back and forward history made of scroll
 * positions. Both public entry points go through open(), which loads the file and resets the
 * history when the path changes, and then bring the window up with present(). Followed links push
 * the position being left onto m_backStack, and step() moves positions between the two stacks.
 * updateSteps() has to run after a change to either stack, since the buttons' enabled state is
 * derived from them.
 */
#include "app/ui/help_window.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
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
    // Links inside the file are followed here, so that "Indietro" knows where to return:
    // the file is shown from memory and has no address of its own to go back to.
    m_browser->setOpenLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::follow);

    auto* contents = new QPushButton(QStringLiteral("Sommario"), this);
    m_back = new QPushButton(QStringLiteral("Indietro"), this);
    m_back->setObjectName(QStringLiteral("btnIndietro"));
    m_forward = new QPushButton(QStringLiteral("Avanti"), this);
    m_forward->setObjectName(QStringLiteral("btnAvanti"));
    auto* close = new QPushButton(QStringLiteral("Chiudi"), this);
    connect(contents, &QPushButton::clicked, this, [this] {
        m_browser->moveCursor(QTextCursor::Start);
        m_browser->ensureCursorVisible();
    });
    // Both buttons use the same step, with the stacks swapped.
    connect(m_back, &QPushButton::clicked, this, [this] { step(m_backStack, m_forwardStack); });
    connect(m_forward, &QPushButton::clicked, this, [this] { step(m_forwardStack, m_backStack); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Needs both buttons to exist already; with empty stacks it starts them disabled.
    updateSteps();

    auto* bar = new QHBoxLayout;
    bar->addWidget(contents);
    bar->addWidget(m_back);
    bar->addWidget(m_forward);
    bar->addStretch();
    bar->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_browser);
}

// Loads the file on each call, so a failure is reported even for the path already on display. A
// failed load returns before anything is changed: the old text, path and history remain.
bool HelpWindow::open(const QString& path)
{
    HelpFile help;
    try {
        help = HelpFile::load(path);
    } catch (const base::Error& e) {
        m_prompter.message(e.userText(), base::Prompter::Icon::Error);
        return false;
    }
    // Stored scroll positions mean nothing in another document, so the history goes with the old
    // text. Reopening the same path keeps both the text and the history.
    if (path != m_path) {
        m_backStack.clear();
        m_forwardStack.clear();
        updateSteps();
        m_browser->setHtml(help.html());
        m_path = path;
        m_topics = help.topics();
    }
    const QString title = help.title();
    setWindowTitle(title.isEmpty() ? QStringLiteral("Guida") : title);
    return true;
}

void HelpWindow::follow(const QUrl& link)
{
    // Only the fragment is used as the target. A link like "#10" has no path and is followed; one
    // without a fragment, or with both a scheme and a path, is ignored.
    if (link.fragment().isEmpty() || !(link.path().isEmpty() || link.scheme().isEmpty()))
        return;
    // The position must be read before the jump changes it. A new jump also drops the forward
    // positions, as in a web browser.
    m_backStack.append(m_browser->verticalScrollBar()->value());
    m_forwardStack.clear();
    m_browser->scrollToAnchor(link.fragment());
    updateSteps();
}

void HelpWindow::step(QList<int>& from, QList<int>& to)
{
    if (from.isEmpty())
        return;
    // With back positions 0 and 400 and the view at 900, "Indietro" puts 900 on the forward stack,
    // scrolls to 400 and leaves 0 for the next press.
    to.append(m_browser->verticalScrollBar()->value());
    m_browser->verticalScrollBar()->setValue(from.takeLast());
    updateSteps();
}

void HelpWindow::updateSteps()
{
    m_back->setEnabled(!m_backStack.isEmpty());
    m_forward->setEnabled(!m_forwardStack.isEmpty());
}

void HelpWindow::present()
{
    // Later calls skip this, so the window stays where the user moved it.
    if (!m_placed && parentWidget()) {
        // The first time it comes up centred over the program's window.
        m_placed = true;
        const QRect over = parentWidget()->window()->frameGeometry();
        move(over.center() - QPoint(width() / 2, height() / 2));
    }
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
    // Jumps made here are not recorded for "Indietro"; only followed links are.
    if (m_topics.contains(context)) {
        m_browser->scrollToAnchor(HelpFile::anchorFor(context));
    } else {
        m_browser->moveCursor(QTextCursor::Start);
        m_browser->ensureCursorVisible();
    }
}

} // namespace app::ui
