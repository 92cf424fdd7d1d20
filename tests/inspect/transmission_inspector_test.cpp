/*
 * Builds real transmission files from a sample survey in a temporary folder and checks what the
 * inspector makes of them. The fixture runs the build and hands back the bytes, and the tests
 * inspect these as they are, with one fault put in, packed in an archive, read from disk, cut by a
 * limit on kept fields, or compared with a second build. Findings and fields are traced back to
 * workbook cells through a loader that caches the sheets, so a test that rewrites the workbooks
 * must clear the cache before it inspects again. The last test runs the same work through the
 * command line.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "app/engines.h"
#include "base/cp1252.h"
#include "base/italian.h"
#include "base/zip_archive.h"
#include "cli/cli_app.h"
#include "app/folder_access.h"
#include "cli/session.h"
#include "grid/workbook.h"
#include "grid/workbook_cell_source.h"
#include "inspect/inspection_report.h"
#include "inspect/transmission_inspector.h"
#include "store/global.h"
#include "support/cli_run.h"
#include "support/scripted_prompter.h"
#include "support/survey_dataset.h"
#include "support/temp_program_folder.h"

namespace {

using inspect::FieldKind;
using inspect::Inspection;
using inspect::ParsedField;
using inspect::ParsedRecord;

// The export names used below carry this day as 05032017, and the recorded hashes need bytes that
// do not change with the day of the run.
const QDate BUILD_DATE(2017, 3, 5);

QString sha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

/// A complete sample return in a temporary program folder, built into transmission files
/// the way the transmission dialog builds them, on a fixed date.
class BuiltReturn : public ::testing::Test
{
public:
    // GoogleTest makes a new fixture for each test, so every test starts from its own folder and
    // an empty sheet cache.
    void SetUp() override { testsupport::writeSurveyDataset(tmp.folder()); }

    // The two files are held as bytes, so a later build in the same folder does not alter an
    // earlier result. The archive is only a path and is good as long as the temporary folder
    // exists.
    struct Built
    {
        QByteArray account;
        QByteArray report;
        QString archive;
    };

    // Queues the answers first, because the build asks its questions while it runs, then runs the
    // checks and gives their runner to the engine. A failed build is reported with the texts of
    // the prompter but does not stop the caller, which then gets whatever the default paths lead
    // to.
    Built build(bool account = true, bool report = true)
    {
        testsupport::ScriptedPrompter prompter;
        prompter.queueInput(QStringLiteral("H501"));
        prompter.queueAnswer(base::Prompter::Answer::Yes); // "L'Ente che trasmette è ..."
        app::FolderAccess access(tmp.folder(), app::FolderUse::Write);
        cli::Session session(access);
        auto checks = app::makeCheckRunner(session.state(), tmp.folder(), session.reference(), prompter, {});
        checks->RunChecks();
        app::TransmissionEngine engine(session.state(), tmp.folder(), session.installation(), session.reference(),
                                       *checks, prompter);
        const bool built = engine.builder().build(account, report, BUILD_DATE);
        EXPECT_TRUE(built) << prompter.texts().join(u'\n').toStdString();
        const transmit::TransmissionPaths paths = engine.builder().lastPaths().value_or(transmit::TransmissionPaths{});
        // The paths are cut down to their file names because the files are read relative to the
        // temporary folder.
        return {tmp.readFile(QFileInfo(paths.accountFile).fileName()),
                tmp.readFile(QFileInfo(paths.reportFile).fileName()), paths.archive};
    }

    // Returns the exit status; output and errors are copied out only where the caller passes a
    // string for them, replacing what the string held from an earlier call.
    int cli(QStringList args, QString* out = nullptr, QString* err = nullptr)
    {
        const testsupport::CliRun run = testsupport::runCli(tmp, std::move(args));
        if (out)
            *out = run.out;
        if (err)
            *err = run.err;
        return run.code;
    }

    /// The folder's workbooks, each read once for all the inspections of a test.
    class SharedSheet : public base::CellSource
    {
    public:
        // A loader must give away a unique_ptr, while the cache has to keep the sheet for the next
        // inspection. Each caller therefore gets a thin wrapper of its own that shares the sheet,
        // and destroying the wrapper leaves the cached sheet in place.
        explicit SharedSheet(std::shared_ptr<base::CellSource> sheet)
            : m_sheet(std::move(sheet))
        {
        }
        double number(int row, int col) const override { return m_sheet->number(row, col); }
        QString text(int row, int col) const override { return m_sheet->text(row, col); }
        QString formattedText(int row, int col) const override { return m_sheet->formattedText(row, col); }

    private:
        std::shared_ptr<base::CellSource> m_sheet;
    };

    // The loader captures the fixture, so the options must not outlive it.
    inspect::InspectOptions withWorkbooks()
    {
        inspect::InspectOptions options;
        options.workbooks = [this](const QString& name) -> std::unique_ptr<base::CellSource> {
            // Looking up a new name inserts an empty pointer, which is what triggers the load;
            // later requests for that name find the sheet and skip the disk.
            auto& sheet = m_sheets[name];
            if (!sheet)
                sheet = grid::workbookLoader(tmp.folder())(name);
            return std::make_unique<SharedSheet>(sheet);
        };
        // Just the code of the sample institution is known, which is why the Z999 put into a
        // damaged file further down is reported.
        options.knownInstitution = [](const QString& code) { return code == u"H501"; };
        return options;
    }

    // The pointer leads into the inspection passed in, so that must stay alive and unchanged while
    // the record is used. It is null when no file has a record of the type.
    static const ParsedRecord* firstRecord(const Inspection& in, const QString& type)
    {
        for (const inspect::ParsedFile& f : in.files) {
            for (const ParsedRecord& r : f.records) {
                if (r.type == type)
                    return &r;
            }
        }
        return nullptr;
    }

    /// Every file and its size and time in the program folder.
    QStringList folderSnapshot() const
    {
        QStringList all;
        QDirIterator it(tmp.folder().dir(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            // Path, size and time in one string make a new, removed, resized or rewritten file
            // show up as a difference between two snapshots.
            all << it.filePath() + QLatin1Char(' ') + QString::number(it.fileInfo().size()) + QLatin1Char(' ') +
                       QString::number(it.fileInfo().lastModified().toMSecsSinceEpoch());
        }
        // The iterator promises no order, so two lists of the same folder can be compared only
        // once sorted.
        all.sort();
        return all;
    }

    /// Builds the return in the folder, reads its files back and compares every field with
    /// the cell or setting it was written from.
    void checkEveryField(bool agreements);

    testsupport::TempProgramFolder tmp;
    // Filled on demand by the loader of withWorkbooks(). Sheets stay as they were when first read,
    // so the map has to be cleared whenever a test writes the workbooks anew.
    std::map<QString, std::shared_ptr<base::CellSource>> m_sheets;
};

// The bytes the build writes from the sample return are those recorded before the record
// layouts became shared data: any change to a writer that moves one byte shows here.
TEST_F(BuiltReturn, BuildWritesTheRecordedBytes)
{
    // The change is applied to a fresh dataset before the build, and an empty one leaves the
    // complete return as it is. The two flags go straight to build().
    struct Case
    {
        const char* name;
        std::function<void(BuiltReturn&)> change;
        bool account;
        bool report;
        const char* accountSha;
        const char* reportSha;
    };
    // The report hash is the same in all four cases: what they vary shows only in the account
    // file. A hash that stops matching says that bytes moved but not which; the diff of two
    // inspections can name the field.
    const Case cases[] = {
        {"complete return", {}, true, true, "735e1d5c007e192d6dc8889b684daf86a72941840968bba08a6e9dd246c2fc2a",
         "be95a5ca6e219af3ed0ea0212596bdb099056b53a995a80d1ea3e8570784dbf6"},
        {"decimals of table 12 and accented note",
         [](BuiltReturn& t) {
             t.tmp.writeFile(QStringLiteral("set12.txt"), "11;3;48.5\n12;4;126000.4\n");
             ASSERT_EQ(t.cli({QStringLiteral("cells"), QStringLiteral("Tab12"), QStringLiteral("set"),
                              t.tmp.path(QStringLiteral("set12.txt"))}),
                       cli::EXIT_DONE);
             ASSERT_EQ(t.cli({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("SUGG"),
                              QStringLiteral("Più attenzione ai profili àèìòù e €")}),
                       cli::EXIT_DONE);
         },
         true, true, "7eebc52bdaac38dbf459df17384d7fbfd3672886d1d507e1df30f78d958cd9fd",
         "be95a5ca6e219af3ed0ea0212596bdb099056b53a995a80d1ea3e8570784dbf6"},
        {"report only", {}, false, true, "0fa1efd9d1b7a6bb7de339d71ab5b9db278a91e24dd006794212aa2820b1f280",
         "be95a5ca6e219af3ed0ea0212596bdb099056b53a995a80d1ea3e8570784dbf6"},
        {"agreements of S.I. 1A CONV",
         [](BuiltReturn& t) { testsupport::writeSurveyDataset(t.tmp.folder(), {.agreements = true}); }, true, true,
         "9fb2a0d4b145aac4a081a1842cb56ca844c7cde9cfb57762437abc471689fda8",
         "be95a5ca6e219af3ed0ea0212596bdb099056b53a995a80d1ea3e8570784dbf6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the dataset written again, so that the cells and settings changed
        // by the case before do not carry over.
        testsupport::writeSurveyDataset(tmp.folder());
        if (c.change)
            c.change(*this);
        const Built built = build(c.account, c.report);
        EXPECT_EQ(sha256(built.account), QLatin1String(c.accountSha));
        EXPECT_EQ(sha256(built.report), QLatin1String(c.reportSha));
    }
}

// Every field read back equals the value it was written from: the cell of its table or
// the setting of its form.
TEST_F(BuiltReturn, EveryFieldReadsBackAsItsSource)
{
    // The complete return, then the one whose account file also carries S.I. 1A CONV.
    for (const bool agreements : {false, true}) {
        SCOPED_TRACE(agreements ? "with agreements" : "complete return");
        testsupport::writeSurveyDataset(tmp.folder(), {.agreements = agreements});
        // The workbooks have just been rewritten, and sheets cached in the round before would be
        // compared with the new files.
        m_sheets.clear();
        checkEveryField(agreements);
    }
}

// The expected values do not come from the inspector: it only says which cell or setting a field
// belongs to, and the value there is read again through a separate loader and session. An ASSERT
// in here leaves this method alone, so the loop of the test still goes on to its next round.
void BuiltReturn::checkEveryField(bool agreements)
{
    const Built built = build();
    // Taken after the build and compared right after the three inspections, so that a difference
    // can only come from reading the files.
    const QStringList before = folderSnapshot();
    const Inspection account = inspect::inspectBytes(QStringLiteral("Export_H501_05032017.txt"), built.account, withWorkbooks());
    const Inspection report =
        inspect::inspectBytes(QStringLiteral("Export_H501_05032017_relazione.txt"), built.report, withWorkbooks());
    const Inspection archive = inspect::inspectPath(built.archive, withWorkbooks());
    EXPECT_EQ(folderSnapshot(), before) << "the inspector wrote into the folder";
    for (const Inspection* in : {&account, &report, &archive}) {
        for (const inspect::Finding& f : in->findings)
            ADD_FAILURE() << f.describe().toStdString();
    }
    // Guards the index on the next line and shows that the archive holds both files. The fields of
    // the archive are not walked below; its first file is only held against the account by number
    // of records.
    ASSERT_EQ(archive.files.size(), 2U);
    EXPECT_EQ(archive.files[0].records.size(), account.files[0].records.size());

    // Opened after the snapshots were compared, so nothing a session does to the folder can be
    // blamed on the inspector.
    app::FolderAccess access(tmp.folder(), app::FolderUse::Read);
    cli::Session session(access);
    const store::SurveyState& state = session.state();
    const base::WorkbookLoader load = grid::workbookLoader(tmp.folder());
    std::map<QString, std::unique_ptr<base::CellSource>> sheets;
    // A source names its table without extension, as Tab5, while the loader wants the file name,
    // as Tab5.vts. The map owns the sheets, so the reference returned stays good for the rest of
    // the method.
    auto sheet = [&](const QString& stem) -> const base::CellSource& {
        auto& s = sheets[stem];
        if (!s)
            s = load(stem + QStringLiteral(".vts"));
        return *s;
    };

    // These count the fields compared. Without them the loops would pass just as well if the
    // inspector gave no field a source.
    int numbers = 0;
    int codes = 0;
    int settings = 0;
    std::set<QString> types;
    for (const Inspection* in : {&account, &report}) {
        for (const ParsedRecord& r : in->files.at(0).records) {
            types.insert(r.type);
            for (const ParsedField& f : r.fields) {
                SCOPED_TRACE(QString(r.type + QStringLiteral(" riga ") + QString::number(r.line) + QStringLiteral(" ") +
                                     f.item + QStringLiteral(" ") + f.name)
                                 .toStdString());
                // A field is checked against its cell, or against the setting whose name it bears;
                // a field with neither is passed over.
                if (f.source.isCell()) {
                    // A field can name its table and still lack a row; that means the row code was
                    // not found there, and reading the cell would make no sense.
                    ASSERT_GT(f.source.row, 0) << "row not found";
                    const base::CellSource& cells = sheet(f.source.table);
                    // A Quota has a cell as its source but is a share and not the number in that
                    // cell, so it is left out of this comparison.
                    if ((f.kind == FieldKind::Number || f.kind == FieldKind::Decimal) && f.name != u"Quota") {
                        // The sign is dropped before comparing, so this check covers the size of a
                        // number and not whether it was negative.
                        const double v = std::fabs(cells.number(f.source.row, f.source.col));
                        const double read = f.value().replace(u',', u'.').toDouble();
                        // A decimal ending in ,00 may stand for an amount rounded to the unit, so
                        // it is compared at 0 places, the others at 2. A cell of 126000.4 read
                        // back as 126000,00 passes, and one of 48.5 must read back as 48,50.
                        const int places = f.kind == FieldKind::Decimal && f.raw.endsWith(QStringLiteral(",00")) ? 0 : 2;
                        // Fields of kind Number are compared at 0 places with halves going away
                        // from zero, so a cell of 7.5 has to read back as 8.
                        EXPECT_DOUBLE_EQ(read, base::roundHalfAwayFromZero(v, f.kind == FieldKind::Decimal ? places : 0));
                        ++numbers;
                    } else if (f.name == u"Codice riga" || f.name == u"Voce") {
                        // The cell holds the whole code and the field may hold a part: Voce takes
                        // characters 4 to 6, Codice riga as many as its width. ABC123 thus gives
                        // 123 as Voce. For D04 inner spaces go first, because they would shift the
                        // characters counted.
                        QString text = cells.text(f.source.row, f.source.col).trimmed();
                        if (r.type == u"D04")
                            text.remove(u' ');
                        text = f.name == u"Voce" ? text.mid(3, 3) : text.left(f.width);
                        EXPECT_EQ(f.value().trimmed(), text);
                        ++codes;
                    }
                } else if (!f.source.setting.isEmpty() && f.name == f.source.setting) {
                    const store::KeyDef* def = store::SurveyState::findKey(f.source.setting);
                    ASSERT_NE(def, nullptr);
                    if (f.kind == FieldKind::Text) {
                        // The raw text is compared, not the trimmed value, so the fitting to the
                        // width of the field is checked as well.
                        EXPECT_EQ(f.raw, store::FitText(state.text(f.source.setting), f.width));
                    }
                    else if (f.kind == FieldKind::Number && f.name.contains(u"CodiceEnteCapofila")) {
                        // This code is kept as text in the settings, unlike the other numbers, so
                        // both sides are turned into numbers; a stored 007 and a field of 00007
                        // are then equal.
                        EXPECT_EQ(f.raw.toLongLong(), state.text(f.source.setting).trimmed().toLongLong());
                    } else if (f.kind == FieldKind::Number) {
                        EXPECT_EQ(f.raw.toLongLong(), state.integer(f.source.setting));
                    } else if (f.kind == FieldKind::Flag && !f.name.contains(u"AnalogaDisposizione62")) {
                        EXPECT_EQ(f.raw, store::ChoiceToSN(state.integer(f.source.setting)));
                    }
                    ++settings;
                }
            }
        }
    }
    // Every record kind of the complete return was read, and a good share of fields.
    for (const char* type : {"T", "D26", "D01", "D02", "D31", "D03", "D04", "D05", "D06", "D07", "D08", "D09", "D11", "D12",
                             "D13", "D14", "D15MNF", "D15MND", "D43MNF", "D43MND", "D29", "D30", "D39", "D18",
                             "D19", "D20"})
        EXPECT_TRUE(types.count(QString::fromLatin1(type))) << type;
    // The types are kept in a set, so the count is 1 or 0 however many such records there are. D40
    // must appear with the agreements and be absent without them.
    EXPECT_EQ(types.count(QStringLiteral("D40")), agreements ? 1U : 0U);
    // Lower bounds and not exact counts: they catch a kind of source that is no longer recognised
    // without tying the test to the size of the dataset.
    EXPECT_GT(numbers, 1000);
    EXPECT_GT(codes, 100);
    EXPECT_GT(settings, 100);
}

/// One fault put into a good file.
struct Damage
{
    const char* name;
    bool report;
    // Gets its own copy of the good bytes and returns the spoiled ones, so one build serves all
    // the faults.
    std::function<QByteArray(QByteArray)> apply;
    const char* finding; // part of the finding's text
    const char* record;  // the record named, or empty
    const char* field;   // part of the field named, or empty
};

// Changes only the first line with this start, and gives the bytes back as they were if there is
// none. Splitting at LF leaves the CR at the end of each line, so a change that counts from the
// end of the line has to allow for it.
QByteArray replaceLine(QByteArray bytes, const QByteArray& start, const std::function<QByteArray(QByteArray)>& change)
{
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray& l : lines) {
        if (l.startsWith(start)) {
            l = change(l);
            break;
        }
    }
    return lines.join('\n');
}

// Positions count from 1, as in the layouts the inspector prints, so position 19 is byte 18. The
// text overwrites as many bytes as it has, which keeps the record at its length and the fault
// confined to one field.
QByteArray setAt(QByteArray line, int position, const QByteArray& text)
{
    line.replace(position - 1, text.size(), text);
    return line;
}

TEST_F(BuiltReturn, DamagedFilesGiveTheirFinding)
{
    const Built built = build();
    // Each entry aims at one check of the inspector. The sizes matter: "no END" drops 5 bytes, the
    // three letters and their CR LF, and the short record loses 1 of 4250 characters, which is
    // where the 4249 in the message comes from.
    const Damage damages[] = {
        {"cut in the middle of a record", false, [](QByteArray b) { return b.left(b.size() - 3000); }, "troncato", "", ""},
        {"no END", false, [](QByteArray b) { return b.left(b.size() - 5); }, "Manca la riga \"END\"", "", ""},
        {"LF without CR", false, [](QByteArray b) { return b.replace("\r\n", "\n"); }, "CR LF", "", ""},
        {"record one character short", false,
         [](QByteArray b) { return replaceLine(b, "D01", [](QByteArray l) { return l.remove(100, 1); }); },
         "lunga 4249 caratteri invece di 4250", "D01", ""},
        {"letter in a number of table 5", false,
         [](QByteArray b) { return replaceLine(b, "D05", [](QByteArray l) { return setAt(l, 19, "A"); }); },
         "non è un numero", "D05", "Primo valore (Tab5 riga 51 colonna 5)"},
        {"survey year of another year", false,
         [](QByteArray b) { return replaceLine(b, "T01", [](QByteArray l) { return setAt(l, 146, "2015"); }); },
         "altro anno", "T", "Anno"},
        {"another program", false,
         [](QByteArray b) { return replaceLine(b, "T26", [](QByteArray l) { return setAt(l, 4, "ALTRO_PRG"); }); },
         "altro programma", "T", "Programma"},
        {"version of another edition", false, [](QByteArray b) { return b.replace(0, 5, "11.30"); }, "versione", "", ""},
        {"UTF-8 text", false,
         [](QByteArray b) {
             // The name is the second line, so it starts after the first CR LF and runs to the
             // next. In UTF-8 the accented letter takes two bytes, which is what gives the
             // encoding away.
             const qsizetype name = b.indexOf("\r\n") + 2;
             return b.replace(name, b.indexOf("\r\n", name) - name, QStringLiteral("COMUNE DI FORLÌ").toUtf8());
         },
         "UTF-8", "", ""},
        {"sections out of order", false,
         [](QByteArray b) {
             // Turns the header of section 3 into a second one of section 1. The codes further on
             // are changed too, so that only the order is wrong. Here replace() counts from 0, so
             // 141 is position 142, the same place the "wrong section codes" case writes to.
             return replaceLine(b, "T03", [](QByteArray l) { return setAt(l, 2, "01").replace(141, 4, "0101"); });
         },
         "fuori ordine", "T", ""},
        {"unknown item code", false,
         [](QByteArray b) { return replaceLine(b, "D05", [](QByteArray l) { return setAt(l, 10, "04"); }); },
         "Codice voce", "D05", "Codice voce"},
        {"entity code not an institution", false,
         [](QByteArray b) { return replaceLine(b, "D26", [](QByteArray l) { return setAt(l, 209, "Z999"); }); },
         "tabella delle istituzioni", "D26", "BELFIORE"},
        {"unknown record type", false,
         [](QByteArray b) { return replaceLine(b, "D03", [](QByteArray l) { return setAt(l, 1, "D77"); }); },
         "Tipo di record sconosciuto", "", ""},
        {"NUL byte", false, [](QByteArray b) { return b.replace(200, 1, QByteArray(1, '\0')); }, "nulli", "", ""},
        {"wrong section codes", false,
         [](QByteArray b) { return replaceLine(b, "T12", [](QByteArray l) { return setAt(l, 142, "09"); }); },
         "codici della sezione 12", "T", ""},
        {"row code not in the table", false,
         [](QByteArray b) { return replaceLine(b, "D03", [](QByteArray l) { return setAt(l, 4, "ZZZZZZ"); }); },
         "nessuna riga della tabella Tab3", "D03", "Codice riga"},
        {"flag out of its set", false,
         [](QByteArray b) { return replaceLine(b, "D26", [](QByteArray l) { return setAt(l, 3008, "Q"); }); },
         "non è ammesso", "D26", "TABCOMP 17"},
        {"shares of table 19 not 100", true,
         [](QByteArray b) { return replaceLine(b, "D19", [](QByteArray l) { return setAt(l, 17, "001"); }); },
         "invece di 100,00", "D19", "Quota"},
        {"report section missing", true,
         [](QByteArray b) {
             // Takes out the header together with its records; with the header alone gone, the
             // records would be left behind under the section before.
             QList<QByteArray> lines = b.split('\n');
             lines.erase(std::remove_if(lines.begin(), lines.end(),
                                        [](const QByteArray& l) { return l.startsWith("T20") || l.startsWith("D20"); }),
                         lines.end());
             return lines.join('\n');
         },
         "Manca la sezione 20", "", ""},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        const QByteArray good = d.report ? built.report : built.account;
        const QByteArray bad = d.apply(good);
        // A damage whose line start matches nothing returns the bytes unchanged, and the test
        // would then blame the inspector for a fault that was never put in.
        ASSERT_NE(bad, good);
        const Inspection in = inspect::inspectBytes(
            d.report ? QStringLiteral("Export_H501_05032017_relazione.txt") : QStringLiteral("Export_H501_05032017.txt"),
            bad, withWorkbooks());
        ASSERT_FALSE(in.findings.empty());
        // One fault may bring further findings with it, so it is enough that one of them fits; the
        // others are printed if none does.
        bool found = false;
        for (const inspect::Finding& f : in.findings) {
            // The three conditions must hold for the same finding. The text and the field are
            // looked for as parts, the field in the full description, while the record must be
            // equal.
            if (f.text.contains(QString::fromUtf8(d.finding)) && f.record == QLatin1String(d.record) &&
                f.describe().contains(QString::fromUtf8(d.field)))
                found = true;
        }
        QStringList all;
        for (const inspect::Finding& f : in.findings)
            all << f.describe();
        EXPECT_TRUE(found) << all.join(u'\n').toStdString();
    }
}

TEST_F(BuiltReturn, DamagedArchivesGiveTheirFinding)
{
    const Built built = build();
    struct Case
    {
        const char* name;
        std::function<void(const QString& path)> make;
        const char* finding;
    };
    // The entries are stored under the names given, path included, which is how an entry with a
    // folder in its name can be made.
    auto zipOf = [](const QString& path, const QList<std::pair<QString, QByteArray>>& entries) {
        base::ZipWriter zip(path, 9);
        for (const auto& [name, data] : entries)
            zip.addData(name, data);
        zip.commit();
    };
    const QByteArray account = built.account;
    const Case cases[] = {
        {"name with a path", [&](const QString& p) { zipOf(p, {{QStringLiteral("../Export_H501_05032017.txt"), account}}); },
         "con un percorso"},
        {"foreign file", [&](const QString& p) {
             zipOf(p, {{QStringLiteral("Export_H501_05032017.txt"), account}, {QStringLiteral("leggimi.exe"), "MZ"}});
         },
         "file estraneo"},
        {"no transmission file", [&](const QString& p) { zipOf(p, {{QStringLiteral("Ente.ini"), "[ENTE]\r\n"}}); },
         "non contiene file di trasmissione"},
        {"cut archive", [&](const QString& p) {
             // A zip keeps its central directory at the end, so the first half of a good archive
             // has lost the list of its entries.
             QFile f(built.archive);
             ASSERT_TRUE(f.open(QIODevice::ReadOnly));
             const QByteArray whole = f.readAll();
             QFile out(p);
             ASSERT_TRUE(out.open(QIODevice::WriteOnly));
             out.write(whole.left(whole.size() / 2));
         },
         "non si può leggere"},
        {"damaged file inside", [&](const QString& p) {
             // Shows that a file inside an archive goes through the same checks as one on its own.
             // The copy is needed because replace() changes the array it is called on.
             zipOf(p, {{QStringLiteral("Export_H501_05032017.txt"), QByteArray(account).replace("\r\n", "\n")}});
         },
         "CR LF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = tmp.path(QStringLiteral("prova.zip"));
        // All cases use the same path; without this a case that fails to write its archive could
        // be judged by the one before.
        QFile::remove(path);
        c.make(path);
        // No workbooks are passed, as none of the findings looked for here depends on a cell.
        const Inspection in = inspect::inspectPath(path);
        QStringList all;
        for (const inspect::Finding& f : in.findings)
            all << f.describe();
        EXPECT_TRUE(all.join(u'\n').contains(QString::fromUtf8(c.finding))) << all.join(u'\n').toStdString();
    }
}

// A file read from the disk comes in pieces that end inside its records; it reads as its
// bytes do, good or damaged.
TEST_F(BuiltReturn, AFileReadFromDiskReadsAsItsBytes)
{
    const Built built = build();
    const QByteArray damaged = replaceLine(built.account, "D05", [](QByteArray l) { return setAt(l, 19, "A"); });
    // A good file, one with a letter in a number, and one with bare LF line ends, so that pieces
    // are joined correctly also where the line ends are not the expected ones.
    for (const QByteArray& bytes : {built.account, damaged, QByteArray(built.account).replace("\r\n", "\n")}) {
        tmp.writeFile(QStringLiteral("Export_H501_05032017.txt"), bytes);
        const Inspection fromDisk = inspect::inspectPath(tmp.path(QStringLiteral("Export_H501_05032017.txt")), withWorkbooks());
        const Inspection fromBytes = inspect::inspectBytes(QStringLiteral("Export_H501_05032017.txt"), bytes, withWorkbooks());
        // Comparing the two reports as JSON text covers records, fields and findings in a single
        // step.
        EXPECT_EQ(inspect::formatInspection(fromDisk, inspect::ReportFormat::Json),
                  inspect::formatInspection(fromBytes, inspect::ReportFormat::Json));
    }
}

// Past the bound on the fields kept the records are still checked: a fault in the last
// record is found, and the checks of the whole file count every record.
TEST_F(BuiltReturn, RecordsPastTheBoundAreCheckedButNotKept)
{
    const Built built = build();
    QList<QByteArray> lines = built.account.split('\n');
    // The bytes end with a line break, so the split gives an empty last item: END is the second
    // from the end and the last record the third.
    ASSERT_TRUE(lines.at(lines.size() - 2).startsWith("END"));
    lines[lines.size() - 3].insert(10, '0'); // the last record
    const QByteArray account = lines.join('\n');
    const QByteArray report = replaceLine(built.report, "D19", [](QByteArray l) { return setAt(l, 17, "001"); });
    struct Case
    {
        const char* name;
        QString file;
        QByteArray bytes;
        QStringList findings; // their beginnings
    };
    const QString bound = QStringLiteral("Il file ha più record di quanti ne abbia un file di trasmissione");
    const Case cases[] = {
        {"last record of the account too long", QStringLiteral("Export_H501_05032017.txt"), account,
         {bound, QStringLiteral("La riga è lunga 4251 caratteri invece di 4250.")}},
        {"shares of the report not 100", QStringLiteral("Export_H501_05032017_relazione.txt"), report,
         {bound, QStringLiteral("Le quote della colonna")}},
    };
    inspect::InspectOptions options = withWorkbooks();
    // Low enough that both files go past it, which the check on unkeptRecords confirms below.
    options.maxKeptFields = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Inspection in = inspect::inspectBytes(c.file, c.bytes, options);
        QStringList found;
        // Each text is cut to the length of the beginning expected at the same index. A finding
        // too many is compared with an empty string and still adds an item, so number and order of
        // the findings count as well.
        for (const inspect::Finding& f : in.findings)
            found << f.text.left(c.findings.value(found.size()).size());
        EXPECT_EQ(found, c.findings);

        ASSERT_EQ(in.files.size(), 1U);
        const inspect::ParsedFile& file = in.files[0];
        ASSERT_FALSE(file.records.empty());
        EXPECT_GT(file.unkeptRecords, 0);
        qint64 kept = 0;
        for (const ParsedRecord& r : file.records)
            kept += static_cast<qint64>(r.fields.size());
        EXPECT_LE(kept, options.maxKeptFields);
        // The finding about the bound comes first and points to the line after the last record
        // kept, which is the first record dropped.
        EXPECT_EQ(in.findings.front().line, file.records.back().line + 1);
        const Inspection whole = inspect::inspectBytes(c.file, c.bytes, withWorkbooks());
        // Kept and dropped records together must make up what an inspection with the default bound
        // finds, so no record goes missing at the limit.
        EXPECT_EQ(static_cast<qint64>(file.records.size()) + file.unkeptRecords,
                  static_cast<qint64>(whole.files.at(0).records.size()));
    }

    // A comparison does not find alike two files it could not compare whole.
    const Inspection bounded = inspect::inspectBytes(QStringLiteral("Export_H501_05032017.txt"), built.account, options);
    const std::vector<inspect::FieldDifference> diff = inspect::diffInspections(bounded, bounded);
    ASSERT_EQ(diff.size(), 1U);
    EXPECT_EQ(diff[0].place, QStringLiteral("conto, record non confrontati oltre il limite"));
    // Old and new value are the same count of records. The difference is reported all the same, so
    // the result is not empty and cannot be read as two equal files.
    EXPECT_EQ(diff[0].oldValue, QString::number(bounded.files.at(0).unkeptRecords));
    EXPECT_EQ(diff[0].newValue, diff[0].oldValue);
}

// Two builds that differ in one cell differ in that one field, and the difference names
// the cell.
TEST_F(BuiltReturn, DiffOfTwoBuildsNamesTheChangedCell)
{
    const Built first = build();
    const Inspection before = inspect::inspectBytes(QStringLiteral("Export_H501_05032017.txt"), first.account, withWorkbooks());
    const ParsedRecord* d05 = firstRecord(before, QStringLiteral("D05"));
    ASSERT_NE(d05, nullptr);
    const ParsedField* value = nullptr;
    for (const ParsedField& f : d05->fields) {
        // Picks the first item of table 5 with a value other than zero; its source then tells
        // which cell to edit.
        if (f.name == u"Primo valore" && f.value() != u"0") {
            value = &f;
            break;
        }
    }
    ASSERT_NE(value, nullptr);
    const transmit::FieldSource cell = value->source;
    ASSERT_GT(cell.row, 0);

    grid::Workbook wb;
    const QString path = tmp.path(QStringLiteral("Tab5.vts"));
    wb.ReadWorkbook(path);
    // Writes back the value read from the file plus 5, so a 7 becomes 12 and the expected
    // difference is known beforehand.
    wb.SetCellNumber(cell.row, cell.col, value->value().toInt() + 5);
    wb.WriteWorkbook(path, grid::FILE_TYPE_VTS);
    // Otherwise the second inspection would look its cells up in the Tab5 read before the edit.
    m_sheets.clear();
    const Built second = build();
    const Inspection after = inspect::inspectBytes(QStringLiteral("Export_H501_05032017.txt"), second.account, withWorkbooks());

    const std::vector<inspect::FieldDifference> diff = inspect::diffInspections(before, after);
    // Same folder and same date for both builds: anything beyond the one field would mean that the
    // build or the reading is not repeatable.
    ASSERT_EQ(diff.size(), 1U) << inspect::formatDifferences(diff, inspect::ReportFormat::Text).toStdString();
    EXPECT_EQ(diff[0].change, inspect::ChangeKind::Changed);
    EXPECT_TRUE(diff[0].place.contains(QStringLiteral("D05"))) << diff[0].place.toStdString();
    EXPECT_TRUE(diff[0].place.endsWith(QStringLiteral("Primo valore"))) << diff[0].place.toStdString();
    EXPECT_EQ(diff[0].source, cell);
    EXPECT_EQ(diff[0].newValue.toInt(), diff[0].oldValue.toInt() + 5);
    // An inspection compared with itself gives nothing, so the single difference above really
    // comes from the edit.
    EXPECT_TRUE(inspect::diffInspections(before, before).empty());
}

// The command-line twin: exit status, formats, filters and the comparison.
TEST_F(BuiltReturn, InspectCommand)
{
    const Built built = build();
    tmp.writeFile(QStringLiteral("a.txt"), built.account);
    QByteArray changed = built.account;
    // The search finds the CR LF before the record, and 2 steps over it; 20 more bytes lead to
    // position 21 of the first D12.
    const qsizetype digit = changed.indexOf("\r\nD12") + 2 + 20; // inside the value of the first item
    // Always ends on a digit different from the one there: a 7 becomes 8, anything else 7. The
    // field stays a number and the record keeps its length, so the comparison has one changed
    // value to show.
    changed[digit] = changed[digit] == '7' ? '8' : '7';
    tmp.writeFile(QStringLiteral("b.txt"), changed);
    const QString a = tmp.path(QStringLiteral("a.txt"));
    const QString b = tmp.path(QStringLiteral("b.txt"));
    QString out;

    EXPECT_EQ(cli({QStringLiteral("inspect"), a}, &out), cli::EXIT_DONE);
    EXPECT_TRUE(out.contains(QStringLiteral("Nessun problema riscontrato.")));
    EXPECT_TRUE(out.contains(QStringLiteral("Codice IGOP (pos. 125, 5 car.) = \"6144\"")));

    EXPECT_EQ(cli({QStringLiteral("inspect"), a, QStringLiteral("--record"), QStringLiteral("D12"), QStringLiteral("--format"),
                   QStringLiteral("json")},
                  &out),
              cli::EXIT_DONE);
    const QJsonObject root = QJsonDocument::fromJson(out.toUtf8()).object();
    const QJsonArray records = root[QStringLiteral("file")].toArray().at(0).toObject()[QStringLiteral("record")].toArray();
    // The loop below would pass on an empty list, so a filter that drops everything has to be
    // caught here.
    ASSERT_FALSE(records.isEmpty());
    for (const QJsonValue& r : records)
        EXPECT_EQ(r.toObject()[QStringLiteral("tipo")].toString(), QStringLiteral("D12"));

    EXPECT_EQ(cli({QStringLiteral("inspect"), a, QStringLiteral("--section"), QStringLiteral("26"), QStringLiteral("--format"),
                   QStringLiteral("csv")},
                  &out),
              cli::EXIT_DONE);
    const QStringList rows = out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GT(rows.size(), 1);
    // The first row holds the column names and is skipped; the section is the third column, index
    // 2.
    for (const QString& row : rows.mid(1))
        EXPECT_EQ(row.section(u';', 2, 2), QStringLiteral("26")) << row.toStdString();

    // Differences give the same exit status as findings, and the output is one line for the one
    // field changed, with no heading.
    EXPECT_EQ(cli({QStringLiteral("inspect"), a, b, QStringLiteral("--diff")}, &out), cli::EXIT_FINDINGS);
    EXPECT_EQ(out.count(u'\n'), 1) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("D12")));
    EXPECT_EQ(cli({QStringLiteral("inspect"), a, a, QStringLiteral("--diff")}, &out), cli::EXIT_DONE);

    // Cuts 7 bytes: END with its CR LF makes 5, and the CR LF of the last record the other 2. The
    // file then lacks its closing line and ends without a line break.
    tmp.writeFile(QStringLiteral("c.txt"), built.account.left(built.account.size() - 7));
    EXPECT_EQ(cli({QStringLiteral("inspect"), tmp.path(QStringLiteral("c.txt"))}, &out), cli::EXIT_FINDINGS);
    EXPECT_TRUE(out.contains(QStringLiteral("Problemi riscontrati")));
    // A file that is not there counts as a finding, while a command without a file or with an
    // unknown format, as in the two lines that follow, is an error of use with a status of its
    // own.
    EXPECT_EQ(cli({QStringLiteral("inspect"), tmp.path(QStringLiteral("manca.txt"))}, &out), cli::EXIT_FINDINGS);
    EXPECT_EQ(cli({QStringLiteral("inspect")}), cli::EXIT_ERROR);
    EXPECT_EQ(cli({QStringLiteral("inspect"), a, QStringLiteral("--format"), QStringLiteral("xml")}), cli::EXIT_ERROR);
}

} // namespace
