#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QTextBrowser;
class QUrl;

namespace base {
class Prompter;
}

namespace app::ui {

/// The help viewer for the program's help files ("manuale.hlp", "NORMATIVA.hlp"): one
/// window, reused, showing a file at its contents or at the topic of a context number.
class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HelpWindow(base::Prompter& prompter, QWidget* parent = nullptr);

    /// Shows the file's contents page. A missing file is reported through the Prompter.
    void showContents(const QString& path);
    /// Shows the topic of `context`; the contents page when the file has no such topic.
    void showTopic(const QString& path, int context);

    QString currentPath() const { return m_path; }
    QTextBrowser* browser() const { return m_browser; }

private:
    bool open(const QString& path);
    void present();
    /// A link followed inside the file: the place left is kept for "Indietro".
    void follow(const QUrl& link);
    /// "Indietro" and "Avanti": back to the place left, or on to the one come back from.
    void step(QList<int>& from, QList<int>& to);
    void updateSteps();

    base::Prompter& m_prompter;
    QTextBrowser* m_browser;
    QPushButton* m_back;
    QPushButton* m_forward;
    QString m_path;
    QList<int> m_topics;
    QList<int> m_backStack;    // scroll positions to go back to
    QList<int> m_forwardStack; // and to go forward to again
    bool m_placed = false;     // centred over the program once
};

} // namespace app::ui
