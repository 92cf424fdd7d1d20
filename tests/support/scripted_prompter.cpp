/*
 * Logs each message, question and input box as it comes, then answers questions and input boxes
 * from the front of two separate queues. The queues must therefore be filled in the order in which
 * the flow asks.
 */
#include "support/scripted_prompter.h"

#include <gtest/gtest.h>

namespace testsupport {

ScriptedPrompter::ScriptedPrompter(std::initializer_list<Answer> answers)
    : m_answers(answers)
{
}

void ScriptedPrompter::message(const QString& text, Icon icon, const QString& caption)
{
    m_shown.push_back({Shown::Kind::Message, caption, text, icon});
}

base::Prompter::Answer ScriptedPrompter::ask(const QString& caption, const QString& text, Icon icon,
                                             QList<Answer> buttons, Answer /*defaultAnswer*/)
{
    // Logged before the queue is looked at, so an unexpected question still appears in shown().
    m_shown.push_back({Shown::Kind::Question, caption, text, icon});
    if (m_answers.empty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return Answer::Cancel;
    }
    const Answer answer = m_answers.front();
    m_answers.pop_front();
    // An answer that matches no button fails the test but is still returned, and the flow goes on
    // with it.
    EXPECT_TRUE(buttons.contains(answer)) << "the answer is not one of the buttons of: " << text.toStdString();
    return answer;
}

std::optional<QString> ScriptedPrompter::inputText(const QString& caption, const QString& prompt,
                                                   const QString& /*initial*/)
{
    m_shown.push_back({Shown::Kind::Input, caption, prompt, Icon::None});
    if (m_inputs.empty()) {
        ADD_FAILURE() << "unexpected input box: " << prompt.toStdString();
        return std::nullopt;
    }
    // Copied before the pop, which destroys the front element.
    std::optional<QString> text = m_inputs.front();
    m_inputs.pop_front();
    return text;
}

QStringList ScriptedPrompter::texts() const
{
    QStringList all;
    for (const Shown& s : m_shown)
        all << s.text;
    return all;
}

} // namespace testsupport
