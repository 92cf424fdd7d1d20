#pragma once

#include <functional>

#include <QPixmap>
#include <QWidget>

class QLabel;

namespace app::ui {

/// The panel the work area shows while no item is open (`TFormIdle`): the survey's
/// heading, the deadlines, the two circulars and the support mail. Its labels are
/// centred again on every resize.
class InformationPanel : public QWidget
{
    Q_OBJECT

public:
    explicit InformationPanel(QWidget* parent = nullptr);

    /// What "Scrivici...." does; without it the label is shown greyed and does nothing.
    void setWriteToSupport(std::function<void()> action);
    /// What a click on a circular does; receives the circular's file name.
    void setOpenCircular(std::function<void(const QString&)> action);

    QLabel* headingLabel() const { return m_heading; }
    QLabel* firstCircularLabel() const { return m_firstCircular; }
    QLabel* secondCircularLabel() const { return m_secondCircular; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void arrange();

    QLabel* m_heading;
    QLabel* m_subHeading;
    QLabel* m_separator;
    QLabel* m_envelope;
    QLabel* m_mail;
    QLabel* m_firstCircular;
    QLabel* m_secondCircular;
    QLabel* m_calendar;
    QLabel* m_deadlines;
    QLabel* m_versionNotes;
    QPixmap m_background;
    std::function<void()> m_writeToSupport;
    std::function<void(const QString&)> m_openCircular;
};

} // namespace app::ui
