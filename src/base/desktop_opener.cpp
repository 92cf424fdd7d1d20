#include "base/desktop_opener.h"

#ifdef Q_OS_WIN
#include <windows.h>

#include <shellapi.h>
#endif

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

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
    auto* process = new QProcess(this);
    process->setProgram(m_program);
    process->setArguments({path});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());

    QEventLoop loop;
    bool ended = false;
    connect(process, &QProcess::finished, &loop, [&] {
        ended = true;
        loop.quit();
    });
    connect(process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            ended = true;
            loop.quit();
        }
    });
    QTimer handOver;
    handOver.setSingleShot(true);
    connect(&handOver, &QTimer::timeout, &loop, &QEventLoop::quit);
    process->start();
    handOver.start(m_handOverTime);
    if (!ended)
        loop.exec();

    if (!ended) {
        // The command waits for the viewer it started: the document is on the screen.
        connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return true;
    }
    const bool opened = process->error() != QProcess::FailedToStart &&
                        process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    process->deleteLater();
    return opened;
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
