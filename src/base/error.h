#pragma once

#include <stdexcept>

#include <QString>

namespace base {

/// The one exception type of the program: an operation that cannot go on throws it with
/// the Italian text meant for the user; the action that started the operation catches it
/// once and shows the text through the Prompter (the command-line program prints it on
/// standard error and exits with status 2).
class Error : public std::runtime_error
{
public:
    explicit Error(const QString& userText)
        : std::runtime_error(userText.toStdString())
        , m_userText(userText)
    {
    }

    const QString& userText() const noexcept { return m_userText; }

private:
    QString m_userText;
};

} // namespace base
