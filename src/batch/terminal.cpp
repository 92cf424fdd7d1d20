/*
 * Tells whether output reaches an interactive terminal and how many columns it has, through a
 * Windows or a POSIX branch picked at compile time. Only a stream over the standard error
 * descriptor can pass writesToTerminal, which then defers to isTerminal. The width lookup stands
 * alone and falls back in steps when the system gives none.
 */
#include "batch/terminal.h"

#include <QFile>
#include <QTextStream>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace batch {

bool isTerminal(std::FILE* stream)
{
#ifdef Q_OS_WIN
    return _isatty(_fileno(stream)) != 0;
#else
    return ::isatty(::fileno(stream)) != 0;
#endif
}

bool writesToTerminal(QTextStream& stream)
{
    const auto* file = qobject_cast<QFile*>(stream.device());
    if (!file)
        return false;
#ifdef Q_OS_WIN
    const int standardError = _fileno(stderr);
#else
    const int standardError = ::fileno(stderr);
#endif
    return file->handle() == standardError && isTerminal(stderr);
}

int terminalWidth(std::FILE* stream)
{
#ifdef Q_OS_WIN
    CONSOLE_SCREEN_BUFFER_INFO info;
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    // Both window edges are inclusive: edges 0 and 119 give 119 - 0 + 1 = 120 columns.
    if (GetConsoleScreenBufferInfo(handle, &info))
        return info.srWindow.Right - info.srWindow.Left + 1;
#else
    winsize size{};
    if (::ioctl(::fileno(stream), TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
#endif
    bool ok = false;
    const int columns = qEnvironmentVariableIntValue("COLUMNS", &ok);
    return ok && columns > 0 ? columns : 80;
}

} // namespace batch
