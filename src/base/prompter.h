#pragma once

#include <optional>

#include <QList>
#include <QString>

namespace base {

/// Every message box, question and input box of the program goes through this interface,
/// so that each flow runs without a screen. Texts keep their exact characters, "\r"
/// included; an implementation that shows them on screen turns "\r\n" and "\r" into line
/// breaks.
class Prompter
{
public:
    enum class Icon { None, Information, Warning, Error, Question };
    enum class Answer { Ok, Cancel, Yes, No };

    virtual ~Prompter() = default;

    virtual void message(const QString& text, Icon icon = Icon::None, const QString& caption = {}) = 0;
    virtual Answer ask(const QString& caption, const QString& text, Icon icon, QList<Answer> buttons,
                       Answer defaultAnswer) = 0;
    /// Returns the text typed, or nothing when the user cancelled.
    virtual std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                             const QString& initial) = 0;
    /// The hourglass cursor for a long operation; calls nest.
    virtual void beginBusy() {}
    virtual void endBusy() {}
};

/// The program's texts with "\r\n" and a lone "\r" turned into "\n", for showing them.
inline QString withLineFeeds(const QString& text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

/// Shows the busy cursor for the lifetime of the object.
class BusyCursor
{
public:
    explicit BusyCursor(Prompter& prompter)
        : m_prompter(prompter)
    {
        m_prompter.beginBusy();
    }
    ~BusyCursor() { m_prompter.endBusy(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    Prompter& m_prompter;
};

} // namespace base
