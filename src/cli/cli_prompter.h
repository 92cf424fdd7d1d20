#pragma once

#include <QHash>
#include <QTextStream>

#include "base/prompter.h"

namespace cli {

/// The Prompter of the command-line program: messages go to standard error, questions
/// are answered from what the command's flags decided beforehand (by the start of the
/// question's text), and otherwise with their default answer.
class CliPrompter : public base::Prompter
{
public:
    explicit CliPrompter(QTextStream& err);

    /// Questions whose text starts with `textStart` get `answer`.
    void setAnswer(const QString& textStart, Answer answer) { m_answers.insert(textStart, answer); }
    /// Input boxes whose prompt starts with `promptStart` get `text`.
    void setInput(const QString& promptStart, const QString& text) { m_inputs.insert(promptStart, text); }

    void message(const QString& text, Icon icon = Icon::None, const QString& caption = {}) override;
    Answer ask(const QString& caption, const QString& text, Icon icon, QList<Answer> buttons,
               Answer defaultAnswer) override;
    std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                     const QString& initial) override;

    /// Answers the questions of a table's save that would send the user to another window
    /// (saving Table 2 compares it with Table 14): there is no window to switch to.
    void answerTableWindowQuestions();

    /// Messages shown so far with the error or warning icon.
    int problemCount() const { return m_problems; }
    /// The text of the last message shown, as printed.
    const QString& lastMessage() const { return m_lastMessage; }

    /// "\r\n" and "\r" become line ends.
    static QString plainText(const QString& text);

private:
    QTextStream& m_err;
    QHash<QString, Answer> m_answers;
    QHash<QString, QString> m_inputs;
    int m_problems = 0;
    QString m_lastMessage;
};

} // namespace cli
