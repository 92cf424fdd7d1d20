/*
 * Carries out the Prompter interface with modal Qt dialogs. Icons and answers are translated to
 * Qt's values on the way in, and the button pressed is translated back on the way out. Messages
 * and questions share the same caption fallback, line-break conversion and widening.
 */
#include "base/ui/qt_prompter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace base::ui {

namespace {

QMessageBox::Icon toBoxIcon(Prompter::Icon icon)
{
    switch (icon) {
    case Prompter::Icon::Information:
        return QMessageBox::Information;
    case Prompter::Icon::Warning:
        return QMessageBox::Warning;
    case Prompter::Icon::Error:
        return QMessageBox::Critical;
    case Prompter::Icon::Question:
        return QMessageBox::Question;
    case Prompter::Icon::None:
        break;
    }
    // Reached for Icon::None, and for a value outside the enumeration.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton toButton(Prompter::Answer answer)
{
    switch (answer) {
    case Prompter::Answer::Ok:
        return QMessageBox::Ok;
    case Prompter::Answer::Cancel:
        return QMessageBox::Cancel;
    case Prompter::Answer::Yes:
        return QMessageBox::Yes;
    case Prompter::Answer::No:
        return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

QString applicationCaption(const QString& caption)
{
    // An empty caption falls back to the application's name, so the window title is not left
    // blank.
    return caption.isEmpty() ? QCoreApplication::applicationName() : caption;
}

} // namespace

QtPrompter::QtPrompter(QWidget* parent)
    : m_parent(parent)
{
}

QString QtPrompter::displayText(const QString& text)
{
    return withLineFeeds(text);
}

namespace {

/// The program's messages have their own line breaks; a wider box keeps Qt from breaking
/// their lines a second time.
void widen(QMessageBox& box)
{
    // The selector is the object name Qt gives the text label inside a QMessageBox. The width is
    // in em, so it grows with the font.
    box.setStyleSheet(QStringLiteral("QLabel#qt_msgbox_label { min-width: 36em; }"));
}

} // namespace

void QtPrompter::message(const QString& text, Icon icon, const QString& caption)
{
    QMessageBox box(toBoxIcon(icon), applicationCaption(caption), displayText(text), QMessageBox::Ok,
                    m_parent);
    widen(box);
    box.exec();
}

Prompter::Answer QtPrompter::ask(const QString& caption, const QString& text, Icon icon,
                                 QList<Answer> buttons, Answer defaultAnswer)
{
    QMessageBox box(toBoxIcon(icon), applicationCaption(caption), displayText(text), QMessageBox::NoButton,
                    m_parent);
    widen(box);
    for (const Answer answer : buttons)
        box.addButton(toButton(answer));
    // Has an effect only when the default answer is among `buttons`, because Qt looks it up among
    // the buttons already added; hence the order.
    box.setDefaultButton(toButton(defaultAnswer));
    // Escape and the window's close button should give the most cautious answer on offer: Cancel
    // if present, otherwise No. A Yes/No question that is closed thus returns No. With neither
    // button, Qt's own rules decide.
    if (buttons.contains(Answer::Cancel))
        box.setEscapeButton(QMessageBox::Cancel);
    else if (buttons.contains(Answer::No))
        box.setEscapeButton(QMessageBox::No);
    switch (box.exec()) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Covers Cancel and any other result, so an unexpected one is never taken for consent.
    default:
        return Answer::Cancel;
    }
}

std::optional<QString> QtPrompter::inputText(const QString& caption, const QString& prompt,
                                             const QString& initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(m_parent, applicationCaption(caption), displayText(prompt),
                                               QLineEdit::Normal, initial, &ok);
    // The flag separates a cancelled box from an empty text that was confirmed, which is returned
    // as an empty string.
    if (!ok)
        return std::nullopt;
    return text;
}

void QtPrompter::beginBusy()
{
    // Qt stacks override cursors, so each call needs its own endBusy(); nested pairs keep the wait
    // cursor until the outermost ends.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtPrompter::endBusy()
{
    QApplication::restoreOverrideCursor();
}

} // namespace base::ui
