#pragma once

#include <QWidget>

class QTextBrowser;
class QLabel;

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

    base::Prompter& m_prompter;
    QTextBrowser* m_browser;
    QString m_path;
    QList<int> m_topics;
};

} // namespace app::ui
