/*
 * Checks the import of reference amounts from a CSV file into Iu.dat, the reading of the reference
 * tables, and the kind given to an institution. The import is all or nothing: the fixture keeps
 * the bytes of the first table, and after a faulty line or a failed file step the table must still
 * hold them, with no extra file beside it. Results are read back through a ReferenceDb opened
 * anew, so they come from the disk and not from the importer.
 */
#include <gtest/gtest.h>

#include <map>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "base/error.h"
#include "base/safe_file.h"
#include "store/amounts_import.h"
#include "store/institution_kind.h"
#include "store/reference_db.h"
#include "store/reference_table_writer.h"
#include "support/temp_program_folder.h"

using namespace store;

namespace {

// Reads the literal as UTF-8, which the accented letters of the expected messages need.
QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

class AmountsImport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The starting table holds one amount, 30000 for 0D0102 and 015. It serves as the mark of
        // the old table: still there after a refusal, replaced after a successful import.
        ReferenceTableWriter::writeInstitutions({{s("H501"), s("6144"), s("ROMA CAPITALE")}},
                                                folder.path(s("ISTITUZ.DAT")));
        ReferenceTableWriter::writeAmounts({{s("0D0102"), s("015"), 30000}}, folder.path(s("Iu.dat")));
        before = folder.readFile(s("Iu.dat"));
    }

    // Writes the CSV outside the program folder, so it never shows up in folderFiles. The name is
    // fixed because the error messages quote it, and each call overwrites the file of the one
    // before. It is closed before returning so that the importer finds all the bytes.
    QString sourceFile(const QByteArray& bytes)
    {
        const QString path = QDir(sourceDir.path()).filePath(s("importi.csv"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        return path;
    }

    // Opens the tables again at each call, so it sees the latest import. An empty result means
    // there is no row for the code, which differs from a stored amount of zero.
    std::optional<double> amount(const char* code)
    {
        ReferenceDb db(folder.folder());
        db.open();
        return db.referenceAmount(s(code), s("015"));
    }

    // Lists every file by name, so a temporary file left by an interrupted write would make the
    // comparison fail.
    QStringList folderFiles() const { return QDir(folder.path(QString())).entryList(QDir::Files, QDir::Name); }

    testsupport::TempProgramFolder folder;
    QTemporaryDir sourceDir;
    QByteArray before;
};

} // namespace

TEST_F(AmountsImport, LoadsEveryLineWithADecimalCommaOrDot)
{
    // The heading is accepted in lower case and the blank line is skipped without being counted:
    // four data lines give 4.
    const int count = importAmounts(folder.folder(), sourceFile("codice;voce;importo\r\n"
                                                                "052486;015;17244,71\r\n"
                                                                "\r\n"
                                                                "0d0102;015;21166,71\r\n"
                                                                "0D0165;015;39979.32\r\n"
                                                                "0D0097;015;0\r\n"));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(amount("052486"), 17244.71);
    EXPECT_EQ(amount("0D0102"), 21166.71); // codes in upper case; the old row is gone
    EXPECT_EQ(amount("0D0165"), 39979.32);
    EXPECT_EQ(amount("0D0097"), 0.0);
    // 0D0097 above was loaded with amount 0 and has a row; 0D0098 was never in the file and has
    // none.
    EXPECT_FALSE(amount("0D0098"));
    EXPECT_EQ(folderFiles(), (QStringList{s("ISTITUZ.DAT"), s("Iu.dat")}));
}

TEST_F(AmountsImport, AnyFaultyLineKeepsTheOldTableAndIsListed)
{
    // Closes every refusal, whatever the fault, and tells the user that the old amounts still
    // stand.
    const QString unchanged = s("\nLa tabella degli importi di riferimento (Iu.dat) non è stata modificata.");
    const struct
    {
        const char* file;
        const char* faults; // after "Il file importi.csv ..."
    } cases[] = {
        {"CODICE;VOCE;IMPORTO\n0D0102;015;21166,71\n0D010;015;100\n",
         "contiene errori:\nriga 3: codice di qualifica \"0D010\" non valido (servono 6 lettere o cifre)"},
        {"CODICE;VOCE;IMPORTO\n0D0102;15;21166,71\n",
         "contiene errori:\nriga 2: voce \"15\" non valida (servono 3 lettere o cifre)"},
        {"CODICE;VOCE;IMPORTO\n0D0102;015;-5\n",
         "contiene errori:\nriga 2: importo \"-5\" non valido (un numero non negativo con al massimo due decimali)"},
        {"CODICE;VOCE;IMPORTO\n0D0102;015;ventimila\n",
         "contiene errori:\nriga 2: importo \"ventimila\" non valido (un numero non negativo con al massimo due "
         "decimali)"},
        {"CODICE;VOCE;IMPORTO\n0D0102;015;21166,715\n",
         "contiene errori:\nriga 2: importo \"21166,715\" non valido (un numero non negativo con al massimo due "
         "decimali)"},
        {"CODICE;VOCE;IMPORTO\n0D0102;015;21.166,71\n",
         "contiene errori:\nriga 2: importo \"21.166,71\" non valido (un numero non negativo con al massimo due "
         "decimali)"},
        {"CODICE;VOCE;IMPORTO\n0D0102;015;100\n0d0102;015;200\n",
         "contiene errori:\nriga 3: qualifica 0D0102 e voce 015 già presenti alla riga 2"},
        {"CODICE;VOCE;IMPORTO\n0D0102;015\n0D0103;015;1;2\n",
         "contiene errori:\nriga 2: attesi 3 campi separati da ';', trovati 2\n"
         "riga 3: attesi 3 campi separati da ';', trovati 4"},
        {"COD_CATAST;Codice;Denominazione\nH501;6144;ROMA\n",
         "contiene errori:\nriga 1: l'intestazione deve essere CODICE;VOCE;IMPORTO"},
        {"", "contiene errori:\nIl file è vuoto: manca l'intestazione CODICE;VOCE;IMPORTO."},
        {"CODICE;VOCE;IMPORTO\n\n", "non contiene importi dopo l'intestazione CODICE;VOCE;IMPORTO."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            importAmounts(folder.folder(), sourceFile(c.file));
            // Reached only when the faulty file was accepted.
            ADD_FAILURE() << "loaded";
        } catch (const base::Error& e) {
            EXPECT_EQ(e.userText(), s("Il file importi.csv ") + s(c.faults) + unchanged);
        }
        // Checked after every case, so no case can start from a table changed by the one before.
        EXPECT_EQ(folder.readFile(s("Iu.dat")), before);
        EXPECT_EQ(folderFiles(), (QStringList{s("ISTITUZ.DAT"), s("Iu.dat")}));
    }
    // A source file that does not exist is refused with the same error type.
    EXPECT_THROW(importAmounts(folder.folder(), QDir(sourceDir.path()).filePath(s("mancante.csv"))), base::Error);
    EXPECT_EQ(amount("0D0102"), 30000.0);
}

TEST_F(AmountsImport, AFailedWriteKeepsTheOldTable)
{
    // One valid file serves for all the attempts, so only the injected faults can make the import
    // fail.
    const QString csv = sourceFile("CODICE;VOCE;IMPORTO\n052486;015;17244,71\n");
    const base::FileStep steps[] = {base::FileStep::Open, base::FileStep::Write, base::FileStep::Flush,
                                    base::FileStep::Sync, base::FileStep::Rename};
    // The steps the write goes through, counted on a folder of its own.
    std::map<base::FileStep, int> counts;
    {
        testsupport::TempProgramFolder scratch;
        // Gives the scratch folder an existing table, so the counted import replaces a file just
        // as the later ones do. The counters are cleared afterwards to leave this write out of the
        // counts.
        ReferenceTableWriter::writeAmounts({}, scratch.path(s("Iu.dat")));
        base::FileFaults::clear();
        importAmounts(scratch.folder(), csv);
        for (const base::FileStep step : steps)
            counts[step] = base::FileFaults::count(step);
    }
    int tried = 0;
    for (const base::FileStep step : steps) {
        // Fails the first occurrence of a step, then the second, up to the number counted. If a
        // step happened twice, it gets two attempts; a step that never happened gets none.
        for (int nth = 1; nth <= counts[step]; ++nth) {
            SCOPED_TRACE(testing::Message() << "step " << static_cast<int>(step) << " #" << nth);
            {
                // The fault lives only in this block, so it is gone before the folder is read and
                // compared.
                const base::ScopedFileFault fault(step, nth);
                EXPECT_THROW(importAmounts(folder.folder(), csv), base::Error);
            }
            ++tried;
            EXPECT_EQ(folder.readFile(s("Iu.dat")), before);
            EXPECT_EQ(folderFiles(), (QStringList{s("ISTITUZ.DAT"), s("Iu.dat")}));
        }
    }
    EXPECT_GE(tried, 2); // at least the sync and the rename
    // After all the failures the same import succeeds in the same folder, so nothing left behind
    // gets in its way.
    EXPECT_EQ(importAmounts(folder.folder(), csv), 1);
    EXPECT_EQ(amount("052486"), 17244.71);
}

TEST(ReferenceDbTables, TellWhetherAmountsAreLoadedAndListEveryInstitution)
{
    testsupport::TempProgramFolder folder;
    // The third row has an empty middle field. It must come back as it was written, and the rows
    // must keep their order.
    const QList<InstitutionRecord> rows = {{s("A001"), s("204"), s("COMUNE DI ABANO TERME")},
                                           {s("UBXK"), s("15464"), s("UNIONE BASSA EST PARMENSE")},
                                           {s("F402"), QString(), s("COMUNE DI MONTALCINO")}};
    ReferenceTableWriter::writeInstitutions(rows, folder.path(s("ISTITUZ.DAT")));
    // The amounts file exists but holds no rows, so hasAmounts depends on the content and not on
    // the presence of the file.
    ReferenceTableWriter::writeAmounts({}, folder.path(s("Iu.dat")));
    ReferenceDb db(folder.folder());
    db.open();
    EXPECT_FALSE(db.hasAmounts());
    EXPECT_EQ(db.institutions(), rows);

    ReferenceTableWriter::writeAmounts({{s("0D0102"), s("015"), 1}}, folder.path(s("Iu.dat")));
    // Opening again, without closing first, picks up the table rewritten in the meantime.
    db.open();
    EXPECT_TRUE(db.hasAmounts());
    db.close();
    // Asking a closed database is an error; it does not repeat its last answer.
    EXPECT_THROW(db.hasAmounts(), base::Error);
}

TEST(InstitutionKind, TakesTheLookUpCodeFirstThenTheName)
{
    // A known code prevails over the name: U6PX is a union although its name says COMUNITA'
    // MONTANA, and H501 is a comune although its name lacks the word. With an empty code the name
    // decides, in any case of letters, and a name that fits no kind gives "Altro ente".
    const struct
    {
        const char* code;
        const char* name;
        const char* kind;
    } cases[] = {
        {"A001", "COMUNE DI ABANO TERME", "Comune"},
        {"H501", "ROMA CAPITALE", "Comune"},
        {"UBXK", "UNIONE BASSA EST PARMENSE", "Unione di comuni"},
        {"U6PX", "COMUNITA' MONTANA VALSESIA", "Unione di comuni"},
        {"N6Q5", "COMUNITA' MONTANA VALDIGNE MONT BLANC", "Comunità montana"},
        {"", "UNIONE DEI COMUNI DEL MONTE", "Unione di comuni"},
        {"", "Comunita' montana del Po", "Comunità montana"},
        {"", "COMUNE DI NUOVO", "Comune"},
        {"", "CONSORZIO DI BONIFICA", "Altro ente"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(institutionKindText(institutionKind({s(c.code), s("1"), s(c.name)})), s(c.kind));
    }
}
