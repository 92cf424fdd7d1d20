/*
 * Drives the command-line program through its argument list and judges it by exit code, both
 * output streams and the bytes left in the folder. The fixture gives each test a temporary program
 * folder; its helper turns words into arguments and passes them to the function that calls
 * cli::runCli in this process. One call affects the next through the files on disk, so the order
 * of calls within a test matters. One test starts the built executable instead, to cover the
 * environment variable and the real process streams, and another lays out a half-finished restore
 * by hand.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "base/shipped_files.h"
#include "base/zip_archive.h"
#include "cli/cli_app.h"
#include "grid/vts_writer.h"
#include "grid/workbook.h"
#include "support/folder_lock_holder.h"
#include "store/installation_settings.h"
#include "store/password.h"
#include "support/temp_program_folder.h"

namespace {

// Exit code and full text of one call, with the two streams kept apart so that a test can require
// one to be empty and the other to hold a message.
struct Result
{
    int code;
    QString out;
    QString err;
};

/// Runs the command-line program in this process on `dir`, with the build's program
/// folder as installation folder.
Result run(const QString& dir, QStringList args)
{
    // The strings are declared before the streams that write into them, so they outlive the
    // streams.
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    // Prepending in this order puts the option before its value: {"init"} becomes --dir, the
    // folder, init.
    args.prepend(dir);
    args.prepend(QStringLiteral("--dir"));
    const int code = cli::runCli(args, QStringLiteral(CA_TEST_PROGRAM_DIR), outStream, errStream);
    return {code, out, err};
}

/// A small workbook whose cell A1 holds `text`.
QByteArray workbook(const char* text)
{
    // Tests compare a file with the result of a second call for the same text, so the serialised
    // bytes must depend on nothing but that text.
    grid::Workbook wb;
    wb.range(QStringLiteral("A1")).setText(QString::fromUtf8(text));
    return grid::serializeVts(wb.data());
}

// Splits at line feeds and drops blank lines, so a line can be found by index whatever the spacing
// between sections. Lines are kept untrimmed: a carriage return left at the end would make an
// exact comparison fail.
QStringList lines(const QByteArray& bytes)
{
    QStringList all;
    for (const QString& l : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
        if (!l.trimmed().isEmpty())
            all << l;
    }
    return all;
}

// Googletest builds a new fixture object for each test, so each starts with its own folder and
// sees no files written by another.
class Cli : public ::testing::Test
{
protected:
    Result cli(std::initializer_list<const char*> words)
    {
        QStringList args;
        for (const char* w : words)
            args << QString::fromUtf8(w);
        return run(dir(), args);
    }
    QString dir() const { return tmp.folder().dir(); }

    testsupport::TempProgramFolder tmp;
};

} // namespace

// The user's own Tab1.vts is in place before init runs. It must survive with its bytes, and init
// must not list it in its output.
TEST_F(Cli, InitCopiesShippedFilesAndNeverOverwrites)
{
    tmp.writeFile(QStringLiteral("Tab1.vts"), "mia");
    const Result r = cli({"init"});
    EXPECT_EQ(r.code, cli::EXIT_DONE) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("Tab1.vts")));
    EXPECT_EQ(tmp.readFile(QStringLiteral("Tab1.vts")), QByteArray("mia"));
    // Whatever the build ships is now in the folder, byte for byte.
    const QDir shippedDir(QStringLiteral(CA_TEST_PROGRAM_DIR));
    const QStringList shipped = shippedDir.entryList(base::shippedFilePatterns(), QDir::Files);
    // An empty list would let the loop below pass without comparing a single file.
    ASSERT_FALSE(shipped.isEmpty());
    for (const QString& name : shipped) {
        if (name == u"Tab1.vts")
            continue;
        QFile original(shippedDir.filePath(name));
        ASSERT_TRUE(original.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(tmp.readFile(name), original.readAll()) << name.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(tmp.path(QStringLiteral("Ente.ini"))));
    // The installation settings stay with the installation.
    EXPECT_FALSE(QFileInfo::exists(tmp.path(QStringLiteral("Installazione.ini"))));
}

// A settings file with the installation's file name is planted in the data folder with a password
// of its own. init must leave that file as it is, and PASSWORD must still come from the
// installation's value.
TEST_F(Cli, ADataFolderNeverSuppliesTheInstallationSettings)
{
    tmp.writeFile(QStringLiteral("Installazione.ini"), "[INSTALLAZIONE]\nInitialPassword=DellEnte\n");
    ASSERT_EQ(cli({"init"}).code, cli::EXIT_DONE);
    EXPECT_EQ(tmp.readFile(QStringLiteral("Installazione.ini")), QByteArray("[INSTALLAZIONE]\nInitialPassword=DellEnte\n"));
    // The first run sets the installation's initial password, not the data folder's.
    const Result r = cli({"settings", "get", "PASSWORD"});
    ASSERT_EQ(r.code, cli::EXIT_DONE) << r.err.toStdString();
    const QString stored = r.out.trimmed();
    // The stored text is a hash, so it can't be compared with a password directly: verify must
    // reject the planted password and accept the installation's.
    EXPECT_FALSE(store::password::verify(QStringLiteral("DellEnte"), stored));
    const store::InstallationSettings installation = store::InstallationSettings::load(tmp.folder());
    EXPECT_TRUE(store::password::verify(installation.initialPassword, stored));
}

// init alone writes no Ente.ini, so the lines checked below come from the settings call after it,
// even though that call only reads a key.
TEST_F(Cli, NewFolderReadsDefaultsAndFirstRunLeavesOnlyTheLoginKeys)
{
    ASSERT_EQ(cli({"init"}).code, cli::EXIT_DONE);
    const Result r = cli({"settings", "get", "TABCOMP"});
    EXPECT_EQ(r.code, cli::EXIT_DONE);
    EXPECT_EQ(r.out, QStringLiteral("SSSSSSSSSSSSSSSSSS\n"));

    const QStringList ente = lines(tmp.readFile(QStringLiteral("Ente.ini")));
    // A fatal check, because the indexes 1 and 3 below would be out of range in a shorter list.
    ASSERT_EQ(ente.size(), 7);
    EXPECT_EQ(ente[1], QStringLiteral("INTERNALVERSION=2004567"));
    EXPECT_TRUE(ente[3].startsWith(QStringLiteral("PASSWORD=$argon2id$")));
    EXPECT_TRUE(tmp.readFile(QStringLiteral("SI2.ini")).isEmpty());
}

// Each case sets a key, looks for the line in the file that owns it, then reads the key back in a
// separate call, so the value has to make the trip through the disk.
TEST_F(Cli, SetWritesThroughTheProgramsSave)
{
    ASSERT_EQ(cli({"init"}).code, cli::EXIT_DONE);
    struct Case
    {
        const char* key;
        const char* typed;
        const char* fileLine; // as the settings file holds it
        const char* readBack;
        const char* file;
    };
    // Typed numbers end up with a decimal comma: in "1.234,25" the point is a thousands separator
    // and drops out, giving 1234,25, while the lone point in "0.5" is the decimal sign and gives
    // 0,5. Keys match whatever their case: tipoente is stored as TIPOENTE and still found when
    // read as tipoente.
    const Case cases[] = {
        {"x2Opt50", "1", "x2Opt50=1", "1", "SI2.ini"},
        {"xDomanda4", "12,5", "xDomanda4=12,5", "12,5", "SI2.ini"},
        {"yDomanda4", "1.234,25", "yDomanda4=1234,25", "1234,25", "SI2.ini"},
        {"xDomanda9", "0.5", "xDomanda9=0,5", "0,5", "SI2.ini"},
        {"ENTE", "COMUNE DI ROMA", "ENTE=COMUNE DI ROMA", "COMUNE DI ROMA", "Ente.ini"},
        {"tipoente", "1", "TIPOENTE=1", "1", "Ente.ini"},
        {"FILLZERO", "0", "FILLZERO=0", "0", "Ente.ini"},
        {"DATE", "05/03/2017", "DATE=05/03/2017", "05/03/2017", "Ente.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const Result set = cli({"settings", "set", c.key, c.typed});
        EXPECT_EQ(set.code, cli::EXIT_DONE) << set.err.toStdString();
        // Membership in the list needs a whole line to be equal, so TIPOENTE=1 could not pass for
        // a line ENTE=1.
        EXPECT_TRUE(lines(tmp.readFile(QString::fromLatin1(c.file))).contains(QString::fromUtf8(c.fileLine)));
        EXPECT_EQ(cli({"settings", "get", c.key}).out, QString::fromUtf8(c.readBack) + QLatin1Char('\n'));
    }
    // The Ente.ini save wrote every key, the SI2.ini save every key of its own.
    EXPECT_TRUE(tmp.readFile(QStringLiteral("Ente.ini")).contains("COINTER=-1"));
    EXPECT_TRUE(tmp.readFile(QStringLiteral("SI2.ini")).contains("x5Opt45=2"));
}

// The folder gets real content first, then another process holds it. Writing commands must fail
// without touching anything, reading commands must go on working, and a write must succeed again
// after the release.
TEST_F(Cli, WritingCommandsStopWhileAnotherProgramHoldsTheFolder)
{
    ASSERT_EQ(cli({"init"}).code, cli::EXIT_DONE);
    ASSERT_EQ(cli({"settings", "set", "ENTE", "COMUNE DI PRIMA"}).code, cli::EXIT_DONE);
    tmp.writeFile(QStringLiteral("valori.txt"), "10;5;1\n");
    tmp.writeFile(QStringLiteral("istituzioni.csv"), "CODICE;DENOMINAZIONE\n");
    const QByteArray ente = tmp.readFile(QStringLiteral("Ente.ini"));
    const QByteArray tab1 = tmp.readFile(QStringLiteral("Tab1.vts"));
    // The beginning of the message is fixed for this folder; the process number is checked
    // separately because it differs from run to run.
    const QString held = QStringLiteral("La cartella ") + QDir::toNativeSeparators(dir()) +
                         QStringLiteral(" è già in uso da un'altra copia del programma");
    {
        // The holder lives until the end of this block, and its destruction frees the folder for
        // the last command of the test.
        const testsupport::FolderLockHolder other(dir());
        // The arguments are complete, so that the refusal comes from the lock and not from a usage
        // error. The rows with --allow-locked and --force show that neither option gets past the
        // folder lock.
        const QList<QStringList> writers = {
            {QStringLiteral("init")},
            {QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("ENTE"), QStringLiteral("COMUNE DI DOPO")},
            {QStringLiteral("cells"), QStringLiteral("Tab1"), QStringLiteral("set"), tmp.path(QStringLiteral("valori.txt"))},
            {QStringLiteral("cells"), QStringLiteral("Tab1"), QStringLiteral("set"), tmp.path(QStringLiteral("valori.txt")),
             QStringLiteral("--allow-locked")},
            {QStringLiteral("export"), QStringLiteral("--code"), QStringLiteral("H501"), QStringLiteral("--force")},
            {QStringLiteral("backup")},
            {QStringLiteral("restore")},
            {QStringLiteral("reference"), QStringLiteral("import"), tmp.path(QStringLiteral("istituzioni.csv"))},
        };
        for (const QStringList& args : writers) {
            SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
            const Result r = run(dir(), args);
            EXPECT_EQ(r.code, cli::EXIT_ERROR);
            EXPECT_TRUE(r.err.startsWith(held)) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(QStringLiteral("processo ") + QString::number(other.pid())));
        }
        EXPECT_EQ(tmp.readFile(QStringLiteral("Ente.ini")), ente);
        EXPECT_EQ(tmp.readFile(QStringLiteral("Tab1.vts")), tab1);
        EXPECT_FALSE(QFileInfo::exists(tmp.path(QStringLiteral("BakupArchivi"))));
        EXPECT_FALSE(QFileInfo::exists(tmp.path(QStringLiteral("invio"))));

        // Reading needs no lock.
        const QList<QStringList> readers = {
            {QStringLiteral("settings"), QStringLiteral("get"), QStringLiteral("ENTE")},
            {QStringLiteral("cells"), QStringLiteral("Tab1"), QStringLiteral("get"), QStringLiteral("1"), QStringLiteral("1")},
            {QStringLiteral("cells"), QStringLiteral("Tab1"), QStringLiteral("dump")},
            {QStringLiteral("check")},
            {QStringLiteral("reference"), QStringLiteral("find"), QStringLiteral("H501")},
        };
        for (const QStringList& args : readers) {
            SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
            const Result r = run(dir(), args);
            // Any code but the error one is accepted, since the point is only that the lock
            // doesn't stop a reader.
            EXPECT_NE(r.code, cli::EXIT_ERROR) << r.err.toStdString();
            EXPECT_FALSE(r.err.contains(held));
        }
    }
    const Result after = cli({"settings", "set", "ENTE", "COMUNE DI DOPO"});
    EXPECT_EQ(after.code, cli::EXIT_DONE) << after.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(tmp.path(QString::fromLatin1(".contoannuale.lock"))));
}

TEST_F(Cli, PasswordIsStoredHashed)
{
    ASSERT_EQ(cli({"settings", "set", "PASSWORD", "Nuova2017!"}).code, cli::EXIT_DONE);
    EXPECT_FALSE(tmp.readFile(QStringLiteral("Ente.ini")).contains("Nuova2017!"));
    EXPECT_TRUE(cli({"settings", "get", "PASSWORD"}).out.startsWith(QStringLiteral("$argon2id$")));
}

// Each input must give the error code, a message about what was refused and nothing on standard
// output, so a script reading the output can't take an error for a value.
TEST_F(Cli, RefusalsExitWithTwoAndAMessage)
{
    struct Case
    {
        std::vector<const char*> args;
        const char* message;
    };
    const Case cases[] = {
        {{"settings", "get", "NONESISTE"}, "Chiave sconosciuta: NONESISTE"},
        {{"settings", "set", "RB0", "sì"}, "Valore non valido per RB0"},
        {{"settings", "set", "xDomanda4", "dodici"}, "Valore non valido per xDomanda4"},
        {{"settings", "set", "DATE", "32/01/2017"}, "Valore non valido per DATE"},
        {{"settings", "set", "INTERNALVERSION", "1"}, "INTERNALVERSION"},
        {{"settings"}, "Uso: settings"},
        {{"sconosciuto"}, "Comando sconosciuto: sconosciuto"},
    };
    for (const Case& c : cases) {
        QStringList args;
        for (const char* a : c.args)
            args << QString::fromUtf8(a);
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const Result r = run(dir(), args);
        EXPECT_EQ(r.code, cli::EXIT_ERROR);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

// No --dir is passed, so the folder has to come from the environment variable.
TEST_F(Cli, ExecutableReadsTheEnvironmentFolderAndReportsOnStandardError)
{
    QProcess process;
    // Starts from the inherited environment, which the child may need to find its libraries, and
    // adds one variable.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CONTOANNUALE_DIR"), dir());
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(CA_TEST_CLI_PATH), {QStringLiteral("settings"), QStringLiteral("set"),
                                                       QStringLiteral("zDOMANDA6"), QStringLiteral("4")});
    // The exit code is valid only once the process has ended; the limit of 60000 ms is one minute.
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(tmp.readFile(QStringLiteral("Ente.ini")).contains("zDOMANDA6=4"));

    // The same QProcess is started again and keeps the environment set above. A get without a key
    // is a usage error.
    process.start(QStringLiteral(CA_TEST_CLI_PATH), {QStringLiteral("settings"), QStringLiteral("get")});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
    EXPECT_TRUE(process.readAllStandardError().startsWith("Uso: settings"));
}

// Both a setting and a table are changed after the backup, so the restore has to bring back two
// different files.
TEST_F(Cli, BackupThenChangeThenRestoreBringsTheChangeBack)
{
    ASSERT_EQ(cli({"settings", "set", "ENTE", "COMUNE DI PRIMA"}).code, cli::EXIT_DONE);
    tmp.writeFile(QStringLiteral("Tab1.vts"), workbook("prima"));
    const Result backup = cli({"backup"});
    ASSERT_EQ(backup.code, cli::EXIT_DONE) << backup.err.toStdString();
    EXPECT_TRUE(backup.out.trimmed().endsWith(QStringLiteral("BakupArchivi/ruo2016")));

    ASSERT_EQ(cli({"settings", "set", "ENTE", "COMUNE DI DOPO"}).code, cli::EXIT_DONE);
    tmp.writeFile(QStringLiteral("Tab1.vts"), workbook("dopo"));
    const Result restore = cli({"restore"});
    ASSERT_EQ(restore.code, cli::EXIT_DONE) << restore.err.toStdString();
    EXPECT_EQ(cli({"settings", "get", "ENTE"}).out, QStringLiteral("COMUNE DI PRIMA\n"));
    EXPECT_EQ(tmp.readFile(QStringLiteral("Tab1.vts")), workbook("prima"));
    EXPECT_TRUE(restore.err.contains(QStringLiteral("Ripristino completato con successo")));
}

// The first entry is acceptable and the second points outside the folder. Tab1.vts must still hold
// "attuale" afterwards, so a bad name has to stop the restore before the good entry is put in
// place.
TEST_F(Cli, TamperedArchiveIsRefusedAndNothingChanges)
{
    tmp.writeFile(QStringLiteral("Tab1.vts"), "attuale");
    QDir().mkpath(tmp.path(QStringLiteral("BakupArchivi")));
    base::ZipWriter zip(tmp.path(QStringLiteral("BakupArchivi/ruo2016")), 1);
    zip.addData(QStringLiteral("Tab1.vts"), "dall'archivio");
    zip.addData(QStringLiteral("../fuori.ini"), "x");
    zip.commit();
    const Result r = cli({"restore"});
    EXPECT_EQ(r.code, cli::EXIT_ERROR);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Errore nel Ripristino.")));
    EXPECT_TRUE(r.err.contains(QStringLiteral("Voce non ammessa nell'archivio: \"../fuori.ini\"")));
    EXPECT_EQ(tmp.readFile(QStringLiteral("Tab1.vts")), QByteArray("attuale"));
}

// Each case runs a mere read, which must first settle the interrupted restore from its journal and
// then leave neither the staging folder nor the temporary file behind.
TEST_F(Cli, ARestoreCutShortIsFinishedBeforeAnyCommand)
{
    // A restore killed between moving the old Tab1.vts aside and moving the new one in:
    // the program folder has no Tab1.vts at all.
    struct Cut
    {
        const char* journalPhase;
        QByteArray expected;
    };
    // The journal's phase decides the direction: "fase sostituzione" carries the restore through
    // and the new Tab1 goes in, "fase annullamento" undoes it and the copy under precedenti comes
    // back.
    const Cut cuts[] = {{"fase sostituzione", workbook("nuova")}, {"fase annullamento", workbook("vecchia")}};
    for (const Cut& c : cuts) {
        SCOPED_TRACE(c.journalPhase);
        testsupport::TempProgramFolder folder;
        const QString staging = QStringLiteral(".ripristino-Xy12Zw/");
        folder.writeFile(staging + QStringLiteral("Tab1.vts"), workbook("nuova"));
        folder.writeFile(staging + QStringLiteral("precedenti/Tab1.vts"), workbook("vecchia"));
        folder.writeFile(staging + QStringLiteral("ripristino.journal"),
                         QByteArray("CONTOANNUALE RIPRISTINO 1\n") + c.journalPhase +
                             "\nsostituisce Tab1.vts\nfine\n");
        // A half-written temporary of another table, which the journal doesn't mention; it has to
        // be removed all the same.
        folder.writeFile(QStringLiteral(".Tab2.vts.Qw3rT6.tmp"), "mezza tabella");
        const Result r = run(folder.folder().dir(), {QStringLiteral("cells"), QStringLiteral("Tab1"),
                                                    QStringLiteral("get"), QStringLiteral("1"), QStringLiteral("1")});
        EXPECT_TRUE(r.err.contains(QStringLiteral("Il ripristino dell'archivio interrotto"))) << r.err.toStdString();
        EXPECT_EQ(folder.readFile(QStringLiteral("Tab1.vts")), c.expected);
        EXPECT_FALSE(QFileInfo::exists(folder.path(staging)));
        EXPECT_FALSE(QFileInfo::exists(folder.path(QStringLiteral(".Tab2.vts.Qw3rT6.tmp"))));
    }
}
