#pragma once

#include "base/prompter.h"

class QWidget;

namespace base::ui {

/// Message boxes, questions and input boxes on screen, owned by `parent`.
class QtPrompter : public Prompter
{
public:
    explicit QtPrompter(QWidget* parent = nullptr);

    void setParent(QWidget* parent) { m_parent = parent; }

    void message(const QString& text, Icon icon = Icon::None, const QString& caption = {}) override;
    Answer ask(const QString& caption, const QString& text, Icon icon, QList<Answer> buttons,
               Answer defaultAnswer) override;
    std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                     const QString& initial) override;
    void beginBusy() override;
    void endBusy() override;

    /// "\r\n" and a lone "\r" become line breaks for display.
    static QString displayText(const QString& text);

private:
    QWidget* m_parent;
};

} // namespace base::ui
