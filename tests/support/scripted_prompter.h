#pragma once

#include <deque>
#include <vector>

#include "base/prompter.h"

namespace testsupport {

/// A Prompter for tests: questions take their answers from a queue given in advance, and
/// everything shown is logged. A question or input box with no answer left fails the
/// running test (and answers Cancel, so that the flow under test stops).
class ScriptedPrompter : public base::Prompter
{
public:
    struct Shown
    {
        enum class Kind { Message, Question, Input };
        Kind kind;
        QString caption;
        QString text;
        Icon icon;
    };

    ScriptedPrompter() = default;
    explicit ScriptedPrompter(std::initializer_list<Answer> answers);

    void queueAnswer(Answer answer) { m_answers.push_back(answer); }
    /// An input box answer; nothing stands for Cancel.
    void queueInput(std::optional<QString> text) { m_inputs.push_back(std::move(text)); }

    void message(const QString& text, Icon icon = Icon::None, const QString& caption = {}) override;
    Answer ask(const QString& caption, const QString& text, Icon icon, QList<Answer> buttons,
               Answer defaultAnswer) override;
    std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                     const QString& initial) override;
    void beginBusy() override { ++m_busyDepth; }
    void endBusy() override { --m_busyDepth; }

    const std::vector<Shown>& shown() const { return m_shown; }
    /// Texts of everything shown, in order.
    QStringList texts() const;
    int busyDepth() const { return m_busyDepth; }
    bool allAnswersUsed() const { return m_answers.empty() && m_inputs.empty(); }

private:
    std::deque<Answer> m_answers;
    std::deque<std::optional<QString>> m_inputs;
    std::vector<Shown> m_shown;
    int m_busyDepth = 0;
};

} // namespace testsupport
