#pragma once

#include <QColor>
#include <QLineEdit>

namespace forms::ui {

/// The text box of the forms: upper-cases what is typed (when asked), turns white while
/// it has the focus and takes back its own colour when it loses it, puts the cursor at the
/// end of the text on entry, and treats Enter like Tab.
class FormLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit FormLineEdit(QWidget* parent = nullptr);

    /// Letters typed or pasted appear in upper case; text set by the program stays as it is.
    void setUpperCase(bool upper);
    /// The colour while the box does not have the focus.
    void setBaseColour(const QColor& colour);
    QColor baseColour() const { return m_baseColour; }

signals:
    /// The focus went to another control of the form (not to another window).
    void left();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void applyColour(const QColor& colour);

    QColor m_baseColour = Qt::white;
};

} // namespace forms::ui
