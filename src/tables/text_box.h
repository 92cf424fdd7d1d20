#pragma once

#include <QString>

namespace tables {

/// What the text window `TfTextBox` (caption "fTextBox") shows for a note: the title
/// line, the one-line hint above the text, the length limit and the text itself.
struct TextBoxContent
{
    QString title;
    QString hint;
    int limit = 0;
    QString text;
    /// What was typed on the grid to open the window: it goes into the text as typed, at
    /// the end of what the text holds (the window opens with the cursor there).
    QString typed;
};

/// The text window as the table window uses it: shown modally; however it is closed, the
/// text it holds then is the result.
class TextWindow
{
public:
    virtual ~TextWindow() = default;
    virtual QString editText(const TextBoxContent &content) = 0;
};

/// The rules of the text window's text: it has no line breaks (Enter adds none; a pasted
/// line break becomes a blank) and does not grow beyond its limit. A note that was
/// already longer when the window opened is kept whole: it may only shrink.
class TextBox
{
public:
    /// Starts with `initial` (its line breaks become blanks) and the limit of `content`.
    explicit TextBox(const TextBoxContent &content);

    /// The text kept when the user makes the box hold `edited`.
    QString accept(const QString &edited) const;
    /// Characters the box may hold.
    int maxLength() const { return m_maxLength; }
    const QString &initialText() const { return m_initial; }

    static QString withoutLineBreaks(const QString &text);

private:
    QString m_initial;
    int m_maxLength;
};

} // namespace tables
