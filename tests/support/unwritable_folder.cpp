#include "support/unwritable_folder.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>

namespace testsupport {

bool runWithUnwritableFolder(const QString& dir, const std::function<bool()>& attempt)
{
    const QByteArray path = QFile::encodeName(dir);
    ::chmod(path.constData(), 0555);
    bool result = false;
    if (::geteuid() != 0) {
        result = attempt();
    } else {
        const pid_t child = ::fork();
        if (child == 0) {
            constexpr uid_t NOBODY = 65534;
            if (::setgid(NOBODY) != 0 || ::setuid(NOBODY) != 0)
                ::_exit(3);
            ::_exit(attempt() ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        result = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    ::chmod(path.constData(), 0755);
    return result;
}

} // namespace testsupport
