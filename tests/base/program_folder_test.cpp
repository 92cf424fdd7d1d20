/*
 * Checks how the program folder is chosen: the --dir argument, then the CONTOANNUALE_DIR variable,
 * then the folder of the executable. It also checks the paths derived from the chosen folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "base/program_folder.h"

using namespace base;

TEST(ProgramFolder, DirArgumentWinsAndIsRemovedFromTheArguments)
{
    QTemporaryDir tmp;
    QStringList args{QStringLiteral("--dir"), tmp.path(), QStringLiteral("check")};
    // The arguments are edited in place: the option and its value go, and only the command is left
    // for later parsing.
    const ProgramFolder folder = ProgramFolder::fromArguments(args, QStringLiteral("/opt/ca"));
    EXPECT_EQ(folder.dir(), QDir::cleanPath(tmp.path()));
    EXPECT_EQ(folder.installDir(), QStringLiteral("/opt/ca"));
    EXPECT_EQ(args, QStringList{QStringLiteral("check")});
}

TEST(ProgramFolder, EqualsFormAndEnvironmentAndExecutableFolder)
{
    QStringList args{QStringLiteral("--dir=/srv/ente1")};
    EXPECT_EQ(ProgramFolder::fromArguments(args, QStringLiteral("/opt/ca")).dir(), QStringLiteral("/srv/ente1"));
    EXPECT_TRUE(args.isEmpty());

    qputenv("CONTOANNUALE_DIR", "/srv/ente2");
    QStringList none;
    EXPECT_EQ(ProgramFolder::fromArguments(none, QStringLiteral("/opt/ca")).dir(), QStringLiteral("/srv/ente2"));
    // The environment belongs to the whole process, so the variable must go before the next check
    // and the tests that follow.
    qunsetenv("CONTOANNUALE_DIR");
    EXPECT_EQ(ProgramFolder::fromArguments(none, QStringLiteral("/opt/ca")).dir(), QStringLiteral("/opt/ca"));
}

TEST(ProgramFolder, PreviousYearIsTheSiblingFolder)
{
    const ProgramFolder folder(QStringLiteral("/srv/RUOLA2016"));
    // The year at the end of the folder name is lowered by one, 2016 to 2015.
    EXPECT_EQ(folder.previousYearDir(), QStringLiteral("/srv/RUOLA2015"));
    EXPECT_EQ(folder.path(QStringLiteral("Ente.ini")), QStringLiteral("/srv/RUOLA2016/Ente.ini"));
}
