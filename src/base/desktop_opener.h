#pragma once

#include <chrono>
#include <memory>

#include <QObject>
#include <QString>

#include "base/prompter.h"

namespace base {

/// The desktop's way of opening a file or a folder with the user's default program (a
/// document viewer, the file manager).
class DesktopOpener
{
public:
    virtual ~DesktopOpener() = default;
    /// Returns whether a program took the file or folder; false when none could open it.
    virtual bool open(const QString& path) = 0;
};

/// Opening through xdg-open, the freedesktop.org command. The path is its one argument,
/// handed over as a list, never through a shell.
///
/// xdg-open returns at once on most desktops, but on some it runs the viewer and waits for
/// it. open() waits, with the event loop running, until the command ends or `handOverTime`
/// passes; a command still running then has started the viewer, and counts as opened.
class XdgOpener : public QObject, public DesktopOpener
{
    Q_OBJECT

public:
    /// `program` is looked up on the PATH when it is not a path.
    explicit XdgOpener(QString program = QStringLiteral("xdg-open"),
                       std::chrono::milliseconds handOverTime = std::chrono::seconds(3));
    ~XdgOpener() override;

    bool open(const QString& path) override;

private:
    QString m_program;
    std::chrono::milliseconds m_handOverTime;
};

/// The opener of this system: the shell's "open" on Windows, xdg-open elsewhere.
std::unique_ptr<DesktopOpener> createSystemOpener();

/// Opens a file with the default program; when none opens it, says so, naming the file.
/// Returns whether it was opened.
bool openDocument(DesktopOpener& opener, Prompter& prompter, const QString& path);

} // namespace base
