// Holds the lock of a program folder from a process of its own, as a second copy of the
// program does: takes it, writes "held" on standard output and keeps it until standard
// input closes (or the process is killed). Exit status 2 when the lock is not taken.
#include <cstdio>

#include <QCoreApplication>
#include <QTextStream>

#include "base/error.h"
#include "base/folder_lock.h"
#include "base/program_folder.h"

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2)
        return 2;
    try {
        const base::FolderLock lock{base::ProgramFolder(args.at(1))};
        std::fputs("held\n", stdout);
        std::fflush(stdout);
        while (std::fgetc(stdin) != EOF) {
        }
    } catch (const base::Error& e) {
        QTextStream(stderr) << e.userText() << '\n';
        return 2;
    }
    return 0;
}
