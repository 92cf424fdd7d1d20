#include "base/desktop_opener.h"

#ifdef Q_OS_WIN
#include <windows.h>

#include <shellapi.h>
#endif

#include <QDir>
#include <QFileInfo>

#include "base/hand_over.h"

namespace base {

XdgOpener::XdgOpener(QString program, std::chrono::milliseconds handOverTime)
    : m_program(std::move(program))
    , m_handOverTime(handOverTime)
{
}

// A command still running belongs to this object and is stopped with it.
XdgOpener::~XdgOpener() = default;

bool XdgOpener::open(const QString& path)
{
    // A command still running waits for the viewer it started: the document is on the screen.
    const HandOver ended = runHandingOver(this, m_program, {path}, m_handOverTime);
    return ended.kind == HandOver::Kind::StillRunning ||
           (ended.kind == HandOver::Kind::Exited && ended.exitCode == 0);
}

#ifdef Q_OS_WIN
namespace {

/// The shell's "open" verb, which reports at once whether a program took the file.
class ShellOpener : public DesktopOpener
{
public:
    bool open(const QString& path) override
    {
        const QString native = QDir::toNativeSeparators(path);
        const HINSTANCE result = ShellExecuteW(nullptr, L"open", reinterpret_cast<const wchar_t*>(native.utf16()),
                                               nullptr, nullptr, SW_SHOWNORMAL);
        return reinterpret_cast<INT_PTR>(result) > 32;
    }
};

} // namespace
#endif

std::unique_ptr<DesktopOpener> createSystemOpener()
{
#ifdef Q_OS_WIN
    return std::make_unique<ShellOpener>();
#else
    return std::make_unique<XdgOpener>();
#endif
}

bool openDocument(DesktopOpener& opener, Prompter& prompter, const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    bool opened = false;
    {
        const BusyCursor busy(prompter);
        opened = opener.open(path);
    }
    if (!opened)
        prompter.message(QStringLiteral("Impossibile aprire il file ") + name +
                             QStringLiteral(" con il programma predefinito del sistema."),
                         Prompter::Icon::Warning);
    return opened;
}

} // namespace base
