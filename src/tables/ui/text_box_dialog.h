#pragma once

#include <QDialog>

#include "tables/text_box.h"

class QLabel;
class QPlainTextEdit;

namespace tables::ui {

/// The text window `TfTextBox` (caption "fTextBox") in which the notes of a table are
/// typed: the title line, a one-line hint, the text without line breaks up to its limit,
/// and "OK". However it is closed, its text is the result.
class TextBoxDialog : public QDialog, public tables::TextWindow
{
    Q_OBJECT

public:
    explicit TextBoxDialog(QWidget *parent = nullptr);

    /// Shows the window modally with `content`; returns the text it holds when closed.
    QString editText(const tables::TextBoxContent &content) override;

    /// Prepares the window without showing it (editText() does this first).
    void setContent(const tables::TextBoxContent &content);
    QString text() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void textEdited();

    QLabel *m_title;
    QLabel *m_hint;
    QPlainTextEdit *m_text;
    QLabel *m_count;
    tables::TextBox m_rules{tables::TextBoxContent{}};
    bool m_adjusting = false;
};

} // namespace tables::ui
