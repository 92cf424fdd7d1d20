/*
 * Shows a title and a block of read-only text in a modal window with one closing button. The
 * constructor builds the widgets empty, and setInfo() replaces their contents, so one dialog can
 * be filled and shown repeatedly.
 */
#include "tables/ui/checks_info_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tables::ui {

ChecksInfoDialog::ChecksInfoDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Tdlgspecifiche"));
    setWindowTitle(QStringLiteral("Informazioni sui controlli del sistema"));
    setModal(true);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("Titolo"));
    m_title->setStyleSheet(QStringLiteral("font-weight:bold; font-size:12pt; color:#1f3a68;"));
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("Memo1"));
    m_text->setReadOnly(true);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Long lines wrap at the width of the widget, so reading them needs only the vertical scroll
    // bar.
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    auto *close = new QPushButton(QStringLiteral("Chiudi"), this);
    close->setObjectName(QStringLiteral("btnChiudi"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_text, 1);
    layout->addLayout(bottom);
    resize(720, 460);
}

void ChecksInfoDialog::setInfo(const tables::ChecksInfo &info)
{
    m_title->setText(info.title);
    m_text->clear();
    // Each entry starts on a new line; an empty list leaves the text blank.
    m_text->setPlainText(info.lines.join(QLatin1Char('\n')));
    // Makes the text open at its first line.
    m_text->moveCursor(QTextCursor::Start);
}

void ChecksInfoDialog::showInfo(const tables::ChecksInfo &info)
{
    setInfo(info);
    // Blocks until the window is closed, so the contents must be set before it. The result code is
    // dropped.
    exec();
}

} // namespace tables::ui
