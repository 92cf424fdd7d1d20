/*
 * Lets the user edit one text in a modal window while `m_rules` keeps it within its limits.
 * editText() loads the content, runs the window and returns the text; on the way, each change of
 * the editor passes through textEdited(), which corrects the text and refreshes the counter.
 * `m_adjusting` marks the changes made by the dialog itself, so that they do not start another
 * correction.
 */
#include "tables/ui/text_box_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tables::ui {

TextBoxDialog::TextBoxDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TfTextBox"));
    setWindowTitle(QStringLiteral("fTextBox"));
    setModal(true);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("Label1"));
    m_title->setStyleSheet(QStringLiteral("font-weight:bold; color:#1f3a68;"));
    m_title->setWordWrap(true);
    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("Memo1"));
    m_hint->setWordWrap(true);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("TextBox"));
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves on to the button instead of inserting a tab character in the text.
    m_text->setTabChangesFocus(true);
    // Without this, eventFilter() would not see the keys typed in the editor.
    m_text->installEventFilter(this);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("lbCaratteri"));
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    ok->setDefault(false);
    // With both defaults off, Enter in the dialog does not press this button.
    ok->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_text, &QPlainTextEdit::textChanged, this, &TextBoxDialog::textEdited);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_count);
    bottom->addStretch();
    bottom->addWidget(ok);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_hint);
    layout->addWidget(m_text, 1);
    layout->addLayout(bottom);
    resize(640, 360);
}

void TextBoxDialog::setContent(const tables::TextBoxContent &content)
{
    // The rules come first: initialText() and the textEdited() call below depend on them.
    m_rules = tables::TextBox(content);
    m_title->setText(content.title);
    m_hint->setText(content.hint);
    m_adjusting = true;
    m_text->setPlainText(m_rules.initialText());
    m_adjusting = false;
    // The signal was ignored during the load, so the check and the counter are run once by hand.
    textEdited();
    m_text->moveCursor(QTextCursor::End);
    // The key typed on the grid: typed here, so that the limit applies to it as to any key.
    if (!content.typed.isEmpty())
        m_text->insertPlainText(content.typed);
}

QString TextBoxDialog::text() const
{
    // Applies the rules again, so the result keeps them whatever the editor holds.
    return m_rules.accept(m_text->toPlainText());
}

QString TextBoxDialog::editText(const tables::TextBoxContent &content)
{
    setContent(content);
    m_text->setFocus();
    // The return code is ignored on purpose: OK, Esc and the close button give the same result.
    exec();
    return text();
}

void TextBoxDialog::textEdited()
{
    if (m_adjusting)
        return;
    const QString typed = m_text->toPlainText();
    const QString kept = m_rules.accept(typed);
    if (kept != typed) {
        // A pasted line break becomes a blank and nothing goes beyond the limit.
        m_adjusting = true;
        // setPlainText() puts the cursor back at the start, so its position is saved first and
        // capped: with the cursor at 12 and 10 characters kept, it goes to 10.
        const int position = std::min(m_text->textCursor().position(), static_cast<int>(kept.size()));
        m_text->setPlainText(kept);
        QTextCursor cursor = m_text->textCursor();
        cursor.setPosition(position);
        m_text->setTextCursor(cursor);
        m_adjusting = false;
    }
    m_count->setText(QStringLiteral("Caratteri: %1 di %2").arg(kept.size()).arg(m_rules.maxLength()));
}

bool TextBoxDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter adds no line break.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tables::ui
