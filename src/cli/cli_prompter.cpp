/*
 * Stands in for a user at the screen: texts are printed to the error stream, and questions get
 * answers registered beforehand. Matching goes by the start of the text, so answers must be set
 * before the code that asks them runs. An input box with no registered text counts as cancelled.
 */
#include "cli/cli_prompter.h"

#include "tables/table_texts.h"

namespace cli {

CliPrompter::CliPrompter(QTextStream& err)
    : m_err(err)
{
}

QString CliPrompter::plainText(const QString& text)
{
    return base::withLineFeeds(text);
}

void CliPrompter::message(const QString& text, Icon icon, const QString& /*caption*/)
{
    if (icon == Icon::Error || icon == Icon::Warning)
        ++m_problems;
    m_lastMessage = plainText(text);
    m_err << m_lastMessage << '\n';
    m_err.flush();
}

base::Prompter::Answer CliPrompter::ask(const QString& /*caption*/, const QString& text, Icon /*icon*/,
                                        QList<Answer> buttons, Answer defaultAnswer)
{
    Answer answer = defaultAnswer;
    // A registered answer counts only if the question offers that button. The hash has no fixed
    // order, so two registered starts should not both fit one text.
    for (auto it = m_answers.cbegin(); it != m_answers.cend(); ++it) {
        if (text.startsWith(it.key()) && buttons.contains(it.value())) {
            answer = it.value();
            break;
        }
    }
    m_err << plainText(text) << ' ';
    switch (answer) {
    case Answer::Yes:
        m_err << "[Si]\n";
        break;
    case Answer::No:
        m_err << "[No]\n";
        break;
    case Answer::Ok:
        m_err << "[OK]\n";
        break;
    case Answer::Cancel:
        m_err << "[Annulla]\n";
        break;
    }
    m_err.flush();
    return answer;
}

std::optional<QString> CliPrompter::inputText(const QString& /*caption*/, const QString& prompt,
                                              const QString& /*initial*/)
{
    for (auto it = m_inputs.cbegin(); it != m_inputs.cend(); ++it) {
        if (prompt.startsWith(it.key()))
            return it.value();
    }
    m_err << plainText(prompt) << " [Annulla]\n";
    m_err.flush();
    return std::nullopt;
}

void CliPrompter::answerTableWindowQuestions()
{
    // Only the first 40 characters form the key, so the text after them may vary from one question
    // to another.
    setAnswer(tables::texts::tab2AgainstTab14Question(QString()).left(40), Answer::No);
}

} // namespace cli
