// Every command of the command-line program against the rules its declared folder use
// brings: a command that writes is refused while another process holds the folder and
// then changes nothing, and keeps a version of every file it changes; a command that
// reads leaves every file of the folder as it was, whatever state Ente.ini is in.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/folder_access.h"
#include "base/folder_lock.h"
#include "cli/cli_app.h"
#include "grid/workbook.h"
#include "grid/xlsx_exporter.h"
#include "history/history_store.h"
#include "history/password_entry.h"
#include "support/cli_run.h"
#include "support/folder_lock_holder.h"
#include "support/survey_dataset.h"
#include "support/temp_program_folder.h"

namespace {

using app::FolderUse;

// The texts hold accented Italian letters, so they are decoded as UTF-8.
QString s(const char* text)
{
    return QString::fromUtf8(text);
}

/// Every file below the folder with its bytes; the lock file of a command that has ended
/// is gone and is not part of the data.
std::map<QString, QByteArray> snapshot(const QString& dir)
{
    // Keys are paths relative to the folder, so a snapshot can be compared with a later one or
    // written out again in another folder.
    std::map<QString, QByteArray> files;
    // Hidden is asked for because files whose names start with a dot, such as the lock file, would
    // otherwise be passed over.
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // A non-fatal check, since the fatal ones return without a value and this function has to
        // return the map.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        files[QDir(dir).relativeFilePath(path)] = file.readAll();
    }
    return files;
}

/// The names of the files that differ between two snapshots, or are new in `after`.
QStringList changed(const std::map<QString, QByteArray>& before, const std::map<QString, QByteArray>& after)
{
    // Names are returned instead of a plain yes or no, so a failed comparison with an empty list
    // prints which files differ.
    QStringList names;
    for (const auto& [name, bytes] : after) {
        const auto it = before.find(name);
        if (it == before.end() || it->second != bytes)
            names << name;
    }
    // The second pass finds files missing from `after`; a deleted Tab1.vts is reported as
    // "Tab1.vts (rimosso)".
    for (const auto& [name, bytes] : before) {
        if (!after.count(name))
            names << name + s(" (rimosso)");
    }
    return names;
}

/// One invocation of a command, the arguments with "@" standing for the scratch folder
/// outside the program folder.
struct Invocation
{
    QStringList args;
    // The use the tests expect, written out by hand so that the program's own declaration can be
    // checked against it.
    FolderUse use;
};

/// A complete return, with one save of Tab1 already in its history, and the files the
/// invocations use outside the folder.
class CommandFolderUse : public ::testing::Test
{
protected:
    // GTEST_SKIP returns from SetUp and the test body is then not run, so a build without the
    // templates reports these tests as skipped, not failed.
    void SetUp() override
    {
        if (!QFileInfo::exists(s(CA_TEST_PROGRAM_DIR "/Tab1.vts")))
            GTEST_SKIP() << "the table templates are not part of this build";
        ASSERT_TRUE(m_scratch.isValid());
        // Both files address the same cell, 11;3, with different values, so saving one after the
        // other gives two distinct versions in the history.
        for (const auto& [name, line] : {std::pair{"valori.txt", "11;3;7\n"}, std::pair{"altri_valori.txt", "11;3;8\n"}}) {
            QFile values(scratch(s(name)));
            ASSERT_TRUE(values.open(QIODevice::WriteOnly));
            values.write(line);
        }
        QFile institutions(scratch(s("istituzioni.csv")));
        ASSERT_TRUE(institutions.open(QIODevice::WriteOnly));
        institutions.write("COD_CATAST;Codice;Denominazione\nH501;6144;ROMA CAPITALE\n");
        institutions.close();
        QFile amounts(scratch(s("importi.csv")));
        ASSERT_TRUE(amounts.open(QIODevice::WriteOnly));
        amounts.write("CODICE;VOCE;IMPORTO\n0D0102;015;21166,71\n");
        amounts.close();
    }

    QString scratch(const QString& name) const { return QDir(m_scratch.path()).filePath(name); }

    /// A program folder holding the complete return, Tab1 saved twice through the command
    /// line so that the history has two versions of it (the first one with the value of
    /// "valori.txt"), and the import file of Tab1 with one value changed. Laid out once,
    /// then copied for each case.
    void layOut(const testsupport::TempProgramFolder& folder)
    {
        // The model is kept in the fixture and so lasts for one test: a test that lays out many
        // folders pays for the two saves and the export once. A fatal check in here leaves only
        // this helper, which is why callers wrap the call in ASSERT_NO_FATAL_FAILURE.
        if (m_model.empty()) {
            testsupport::TempProgramFolder model;
            testsupport::writeSurveyDataset(model.folder());
            for (const char* values : {"valori.txt", "altri_valori.txt"}) {
                const testsupport::CliRun saved =
                    testsupport::runCli(model, {s("cells"), s("Tab1"), s("set"), scratch(s(values))});
                ASSERT_EQ(saved.code, cli::EXIT_DONE) << saved.err.toStdString();
            }
            // The import file is the saved table with cell (12, 3) one higher, so importing it
            // makes a real change. The recalculation comes after the write, so that the exported
            // results match the new value.
            grid::Workbook wb;
            wb.ReadWorkbook(model.path(s("Tab1.vts")));
            wb.SetEnableProtection(false);
            wb.SetCellNumber(12, 3, wb.CellNumber(12, 3) + 1);
            wb.Recalc();
            grid::exportXlsx(wb.data(), scratch(s("Tab1.xlsx")));
            // The workbook changed above is exported but not saved to the model's folder, so the
            // snapshot holds Tab1 as the second save left it, with 8 in cell 11;3.
            m_model = snapshot(model.folder().dir());
        }
        for (const auto& [name, bytes] : m_model)
            folder.writeFile(name, bytes);
        // The history's file keeps the owner-only mode the program gives it.
        for (const QString& name : {s("Ente.ini"), s("Storico.db")})
            QFile::setPermissions(folder.path(name), QFile::ReadOwner | QFile::WriteOwner);
    }

    // The rows are independent of each other: each can run on a freshly laid out folder, except
    // restore, which needs a backup made first.
    std::vector<Invocation> invocations() const
    {
        const QString import = scratch(s("Tab1.xlsx"));
        // Rows that write to Tab1 are chosen to alter it: it holds 8 at 11;3 after layOut, so
        // setting valori.txt puts 7 there, and restoring version 1 brings the same 7 back. The
        // import is listed twice because --dry-run turns it from a write into a read. The xlsx row
        // is a read because its output goes to the scratch folder.
        return {
            {{s("init")}, FolderUse::LayOut},
            {{s("check")}, FolderUse::Read},
            {{s("preflight"), s("--code"), s("H501")}, FolderUse::Read},
            {{s("backup")}, FolderUse::Write},
            {{s("restore")}, FolderUse::Write},
            {{s("export"), s("--code"), s("H501"), s("--force")}, FolderUse::Write},
            {{s("settings"), s("get"), s("ENTE")}, FolderUse::Read},
            {{s("settings"), s("set"), s("ENTE"), s("COMUNE DI DOPO")}, FolderUse::Write},
            {{s("reference"), s("find"), s("H501")}, FolderUse::Read},
            {{s("reference"), s("import"), scratch(s("istituzioni.csv"))}, FolderUse::Write},
            {{s("reference"), s("import-amounts"), scratch(s("importi.csv"))}, FolderUse::Write},
            {{s("cells"), s("Tab1"), s("dump")}, FolderUse::Read},
            {{s("cells"), s("Tab1"), s("get"), s("11"), s("3")}, FolderUse::Read},
            {{s("cells"), s("Tab1"), s("set"), scratch(s("valori.txt"))}, FolderUse::Write},
            {{s("cells"), s("Tab12"), s("set"), scratch(s("valori.txt")), s("--allow-locked")}, FolderUse::Write},
            {{s("cells"), s("Tab1"), s("import"), import}, FolderUse::Write},
            {{s("cells"), s("Tab1"), s("import"), import, s("--dry-run")}, FolderUse::Read},
            {{s("inspect"), scratch(s("valori.txt"))}, FolderUse::Read},
            {{s("history"), s("Tab1"), s("list")}, FolderUse::Read},
            {{s("history"), s("Tab1"), s("diff"), s("1")}, FolderUse::Read},
            {{s("history"), s("tab1"), s("restore"), s("1")}, FolderUse::Write},
            {{s("history"), s("ente.ini"), s("list")}, FolderUse::Read},
            {{s("xlsx"), scratch(s("excel")), s("Tab1")}, FolderUse::Read},
        };
    }

    // Lies outside the program folder, so that input files and exports don't show up in a
    // snapshot.
    QTemporaryDir m_scratch;
    std::map<QString, QByteArray> m_model;
};

} // namespace

// Compares the list above with the program's command table in both directions: each row must have
// the declared use, and each declared action must have a row. An action added without a row fails
// here, which keeps the tests that loop over the list from passing it by.
TEST_F(CommandFolderUse, EveryDeclaredUseOfEveryCommandIsTriedHere)
{
    // Pairs of command and action; the action is empty for a command that declares one use as a
    // whole.
    std::set<std::pair<std::string, std::string>> tried;
    for (const Invocation& i : invocations()) {
        const cli::Command* command = nullptr;
        for (const cli::Command& c : cli::commands()) {
            if (i.args.first() == QLatin1String(c.name))
                command = &c;
        }
        ASSERT_NE(command, nullptr) << i.args.join(u' ').toStdString();
        // Options stay in the list here because they can change the answer, as --dry-run does for
        // cells import.
        const std::optional<FolderUse> declared = cli::declaredUse(*command, i.args.mid(1));
        ASSERT_TRUE(declared.has_value()) << i.args.join(u' ').toStdString();
        EXPECT_EQ(*declared, i.use) << i.args.join(u' ').toStdString();
        const cli::FolderUseDeclaration& d = command->folderUse;
        QStringList words = i.args.mid(1);
        // Options are taken out before the action is looked up by position, so that one placed
        // early can't shift it. With an actionArg of 1, the words Tab1, set, valori.txt give
        // "set"; value returns an empty string when there are too few words.
        words.removeIf([](const QString& w) { return w.startsWith(s("--")); });
        tried.insert({command->name, d.whole ? std::string() : words.value(d.actionArg).toStdString()});
    }
    for (const cli::Command& c : cli::commands()) {
        if (!c.folderUse.onProgramFolder)
            continue;
        if (c.folderUse.whole) {
            EXPECT_TRUE(tried.count({c.name, std::string()})) << "no invocation of " << c.name;
            continue;
        }
        for (const auto& [action, use] : c.folderUse.actions)
            EXPECT_TRUE(tried.count({c.name, action})) << "no invocation of " << c.name << ' ' << action;
    }
}

// One folder serves all the rows, which works because none may change it: a change by any of them
// shows up in the single comparison at the end.
TEST_F(CommandFolderUse, ACommandThatWritesIsRefusedWhileAnotherProcessHoldsTheFolderAndChangesNothing)
{
    testsupport::TempProgramFolder folder;
    ASSERT_NO_FATAL_FAILURE(layOut(folder));
    const QString dir = folder.folder().dir();
    // Taken before the holder starts, because the holder puts its own lock file into the folder.
    const std::map<QString, QByteArray> before = snapshot(dir);
    const testsupport::FolderLockHolder other(dir);
    for (const Invocation& i : invocations()) {
        // Skipping only Read keeps LayOut in the test, so init has to be refused as well.
        if (i.use == FolderUse::Read)
            continue;
        SCOPED_TRACE(i.args.join(u' ').toStdString());
        const testsupport::CliRun r = testsupport::runCli(folder, i.args);
        EXPECT_EQ(r.code, cli::EXIT_ERROR) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(s("è già in uso da un'altra copia del programma"))) << r.err.toStdString();
    }
    std::map<QString, QByteArray> after = snapshot(dir);
    after.erase(QString::fromLatin1(base::FolderLock::FILE_NAME)); // the other process's
    EXPECT_EQ(changed(before, after), QStringList());
}

// Each command gets a fresh folder, so the changes found and the newest version are its own doing.
TEST_F(CommandFolderUse, ACommandThatWritesKeepsAVersionOfEveryFileItChanges)
{
    for (const Invocation& i : invocations()) {
        if (i.use != FolderUse::Write)
            continue;
        SCOPED_TRACE(i.args.join(u' ').toStdString());
        testsupport::TempProgramFolder folder;
        ASSERT_NO_FATAL_FAILURE(layOut(folder));
        // A restore needs an archive to work from. The backup is made before the snapshot, so that
        // its files don't count as changes made by restore.
        if (i.args.first() == u"restore") {
            ASSERT_EQ(testsupport::runCli(folder, {s("backup")}).code, cli::EXIT_DONE);
        }
        const std::map<QString, QByteArray> before = snapshot(folder.folder().dir());
        const testsupport::CliRun r = testsupport::runCli(folder, i.args);
        // Findings are an accepted outcome next to plain success, hence a bound and not an
        // equality.
        EXPECT_LE(r.code, cli::EXIT_FINDINGS) << r.err.toStdString();
        const std::map<QString, QByteArray> after = snapshot(folder.folder().dir());
        const history::HistoryStore history(folder.path(history::HistoryStore::fileName()));
        int kept = 0;
        for (const QString& name : changed(before, after)) {
            // Lets through the tables and settings at the top of the folder. A removed name ends
            // in " (rimosso)" and drops out too, so after.at below is asked only for files that
            // exist.
            if (name.contains(u'/') || !(name.endsWith(s(".vts")) || name.endsWith(s(".ini"))))
                continue; // copies, transmission files, the archive, the history itself
            const std::vector<history::Version> versions = history.versions(name);
            // Fatal, because back() on an empty vector is undefined.
            ASSERT_FALSE(versions.empty()) << name.toStdString() << " changed without a version";
            const QByteArray newest = history.content(name, versions.back().number);
            // The history holds the settings without the password, so the file goes through the
            // same function before the two are compared.
            EXPECT_EQ(newest, history::withoutPassword(name, after.at(name)))
                << name.toStdString() << ": the newest version is not the file";
            ++kept;
        }
        // The writing rows of these commands change a table or a setting, so a count of zero would
        // mean that the loop above had checked nothing. The other commands may leave those files
        // alone.
        if (i.args.first() == u"settings" || i.args.first() == u"cells" || i.args.first() == u"history") {
            EXPECT_GT(kept, 0) << "the command changed no kept file";
        }
    }
}

// batch is given its folder as an argument and has no row in invocations, so it is tried here. The
// newest version of Ente.ini must equal the file as the export left it, the password aside.
TEST_F(CommandFolderUse, BatchExportKeepsAVersionOfTheSettingsItSaves)
{
    testsupport::TempProgramFolder folder;
    ASSERT_NO_FATAL_FAILURE(layOut(folder));
    const QString dir = folder.folder().dir();
    const testsupport::CliRun r = testsupport::runCli(folder, {s("batch"), s("export"), dir, s("--code-from-settings"), s("--force")});
    ASSERT_NE(r.code, cli::EXIT_ERROR) << r.err.toStdString();
    const history::HistoryStore history(folder.path(history::HistoryStore::fileName()));
    const std::vector<history::Version> versions = history.versions(s("Ente.ini"));
    ASSERT_FALSE(versions.empty());
    EXPECT_EQ(history.content(s("Ente.ini"), versions.back().number),
              history::withoutPassword(s("Ente.ini"), folder.readFile(s("Ente.ini"))));
}

TEST_F(CommandFolderUse, ACommandThatReadsLeavesEveryFileAsItWasWhateverStateEnteIniIsIn)
{
    struct Damage
    {
        const char* name;
        std::function<QByteArray(const QByteArray&)> apply;
        // False where the settings can't be loaded; the commands that need them must then stop
        // with an error.
        bool readable;
    };
    // The first entry changes nothing and serves as the control. The second inserts into a copy,
    // placing the zero byte in front of the first "ENTE=" found.
    const Damage damages[] = {
        {"as the program wrote it", [](const QByteArray& b) { return b; }, true},
        {"a zero byte inside", [](const QByteArray& b) { return QByteArray(b).insert(b.indexOf("ENTE="), '\0'); }, false},
        {"saved as UTF-16 by Notepad",
         [](const QByteArray& b) {
             const QString text = QString::fromUtf8(b);
             // FF FE is the byte order mark of little-endian UTF-16. The length is passed in
             // bytes, two for each unit, because the zero bytes in the encoded text would end a C
             // string.
             QByteArray utf16("\xFF\xFE");
             utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
             return utf16;
         },
         true},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        testsupport::TempProgramFolder folder;
        ASSERT_NO_FATAL_FAILURE(layOut(folder));
        folder.writeFile(s("Ente.ini"), damage.apply(folder.readFile(s("Ente.ini"))));
        // Taken after the damage, so the damaged bytes are the state to be preserved: a command
        // that wrote the file back in its usual encoding would show up as a change.
        const std::map<QString, QByteArray> before = snapshot(folder.folder().dir());
        for (const Invocation& i : invocations()) {
            if (i.use != FolderUse::Read)
                continue;
            SCOPED_TRACE(i.args.join(u' ').toStdString());
            const testsupport::CliRun r = testsupport::runCli(folder, i.args);
            EXPECT_EQ(changed(before, snapshot(folder.folder().dir())), QStringList()) << r.err.toStdString();
            // These commands are expected to need Ente.ini. The others, such as cells Tab1 dump,
            // must leave the files unchanged but aren't required to fail.
            const bool readsSettings =
                i.args.first() == u"check" || i.args.first() == u"preflight" || i.args.first() == u"settings" ||
                (i.args.first() == u"cells" && i.args.contains(s("import")));
            if (!damage.readable && readsSettings) {
                EXPECT_EQ(r.code, cli::EXIT_ERROR);
                EXPECT_TRUE(r.err.contains(s("Ente.ini non è leggibile"))) << r.err.toStdString();
            }
        }
    }
}

TEST_F(CommandFolderUse, SettingsGetAndCheckLeaveADamagedEnteIniByteIdenticalAndNameItsLine)
{
    testsupport::TempProgramFolder folder;
    ASSERT_NO_FATAL_FAILURE(layOut(folder));
    // The length is given because a constructor without one would stop at the zero byte. The first
    // three lines take 53 bytes, "ENTE=COMUNE" 11, and the rest from the zero byte on another 11,
    // which makes 75. The zero byte is in the fourth line, the number the message must name.
    const QByteArray damaged = QByteArray("[REGISTRAZIONE]\r\nINTERNALVERSION=2004567\r\n[ENTEINI]\r\nENTE=COMUNE\0 DI "
                                          "ROMA\r\n",
                                          75);
    folder.writeFile(s("Ente.ini"), damaged);
    // TEL doesn't occur in this file: the call must fail because the file can't be read, whichever
    // key is asked for.
    for (const QStringList& args : {QStringList{s("settings"), s("get"), s("TEL")}, QStringList{s("check")}}) {
        const testsupport::CliRun r = testsupport::runCli(folder, args);
        EXPECT_EQ(r.code, cli::EXIT_ERROR);
        EXPECT_TRUE(r.err.contains(s("la riga 4 contiene un carattere nullo"))) << r.err.toStdString();
        EXPECT_EQ(folder.readFile(s("Ente.ini")), damaged);
    }
}
