/*
 * Exercises ReferenceDb, which looks up institutions and reference amounts in two SQLite files.
 * The fixture writes both files with ReferenceTableWriter into a temporary program folder and then
 * opens them, so the tests read what the writer produces. They cover matching by field, the
 * difference between an absent row and an empty value, closing and reopening, refusal of unusable
 * files, and read-only access. Two tests at the end work without the fixture: one on the choice
 * between two folders, one on the reference files in CA_TEST_PROGRAM_DIR.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <sqlite3.h>
#include <QTemporaryDir>

#include "base/error.h"
#include "store/reference_db.h"
#include "store/reference_schema.h"
#include "store/reference_table_writer.h"
#include "store/sqlite_connection.h"
#include "store/sqlite_statement.h"
#include "support/temp_program_folder.h"

using namespace store;
using Table = ReferenceDb::Table;

namespace {

QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The order matters: X001 stands before X002 with the same name, and a look-up by that name must
// return the first. The last row has no cadastral code, so that a search for an empty code has
// something it could wrongly match.
const QList<InstitutionRecord> INSTITUTIONS = {
    {s("H501"), s("6144"), s("ROMA CAPITALE")},
    {s("A001"), s("204"), s("COMUNE DI ABANO TERME")},
    {s("F402"), QString(), s("COMUNE DI MONTALCINO")}, // merged: no survey code
    {s("C745"), s("2376"), s("COMUNE DI CITTÀ DI CASTELLO")},
    {s("X001"), s("11"), s("SECONDA RIGA CON LO STESSO NOME")},
    {s("X002"), s("12"), s("SECONDA RIGA CON LO STESSO NOME")},
    {QString(), s("99"), s("ISTITUZIONE SENZA CODICE CATASTALE")},
};

// The first two rows share a category, so an item must take part in the match to tell them apart.
// The zero amount serves to separate "found, and zero" from "not found".
const QList<AmountRecord> AMOUNTS = {
    {s("0D0102"), s("015"), 30000.5},
    {s("0D0102"), s("020"), 100},
    {s("000061"), s("015"), 0},
};

// Gives each test its own folder with both tables written and the database open. SetUp can also be
// called by hand to put good files back and reopen them, as the test on failing opens does.
class ReferenceDbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The files must exist before open(), which raises an error when one is missing.
        ReferenceTableWriter::writeInstitutions(INSTITUTIONS, folder.path(reference::institutionsFile()));
        ReferenceTableWriter::writeAmounts(AMOUNTS, folder.path(reference::amountsFile()));
        db.open();
    }

    // Must be declared before db: members are built in this order, and db takes its path from the
    // folder. In destruction the order is reversed, so db goes first and the folder outlives it.
    testsupport::TempProgramFolder folder;
    // Without an installation folder of its own to fall back on.
    ReferenceDb db{base::ProgramFolder(folder.folder().dir())};
};

} // namespace

TEST_F(ReferenceDbTest, LocatesInstitutionsExactlyOrIgnoringCase)
{
    struct Case
    {
        const char* name;
        QString field;
        QString value;
        Qt::CaseSensitivity cs;
        std::optional<QString> found; // COD_CATAST of the row found
    };
    // The case setting applies to the value only; field names match in any case, even in an exact
    // search. Ignoring case must also cover accented letters: SQLite's built-in NOCASE folds ASCII
    // only and would leave à and À different. A prefix such as H50 does not find H501.
    const Case cases[] = {
        {"exact code", s("COD_CATAST"), s("H501"), Qt::CaseSensitive, s("H501")},
        {"lower case, exact", s("COD_CATAST"), s("h501"), Qt::CaseSensitive, std::nullopt},
        {"lower case, ignoring case", s("COD_CATAST"), s("h501"), Qt::CaseInsensitive, s("H501")},
        {"field name in other case", s("cod_catast"), s("A001"), Qt::CaseSensitive, s("A001")},
        {"whole value only", s("COD_CATAST"), s("H50"), Qt::CaseInsensitive, std::nullopt},
        {"accented name ignoring case", s("Denominazione"), s("comune di città di castello"), Qt::CaseInsensitive,
         s("C745")},
        {"accented name, exact", s("Denominazione"), s("COMUNE DI CITTà DI CASTELLO"), Qt::CaseSensitive,
         std::nullopt},
        {"first of two rows in file order", s("Denominazione"), s("SECONDA RIGA CON LO STESSO NOME"),
         Qt::CaseSensitive, s("X001")},
        {"by survey code", s("Codice"), s("204"), Qt::CaseSensitive, s("A001")},
        {"absent", s("COD_CATAST"), s("Z999"), Qt::CaseInsensitive, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<ReferenceRow> row = db.locate(Table::Institutions, {{c.field, c.value}}, c.cs);
        // Both must be present or both absent, which makes reading *c.found below valid. A failed
        // ASSERT leaves the whole test, so the later cases do not run.
        ASSERT_EQ(row.has_value(), c.found.has_value());
        if (row) {
            EXPECT_EQ(row->text(s("COD_CATAST")), *c.found);
        }
    }
}

TEST_F(ReferenceDbTest, LocatesAmountsByCategoryAndItemTogether)
{
    // The conditions in the list must hold together. Item 015 also exists under 000061 and
    // category 0D0102 also has item 020, so matching on one field alone could give the wrong row.
    const auto salary = db.locate(Table::Amounts, {{s("CODICE"), s("0D0102")}, {s("VOCE"), s("015")}});
    ASSERT_TRUE(salary);
    EXPECT_EQ(salary->number(s("IMPORTO")), 30000.5);
    EXPECT_EQ(salary->text(s("IMPORTO")), s("30000.5"));

    const auto other = db.locate(Table::Amounts, {{s("CODICE"), s("0D0102")}, {s("VOCE"), s("020")}});
    ASSERT_TRUE(other);
    EXPECT_EQ(other->number(s("IMPORTO")), 100);

    EXPECT_FALSE(db.locate(Table::Amounts, {{s("CODICE"), s("0D0102")}, {s("VOCE"), s("016")}}));
    // Without a third argument the search is case-sensitive, so 0d0102 finds nothing here and is
    // found only on the next line.
    EXPECT_FALSE(db.locate(Table::Amounts, {{s("CODICE"), s("0d0102")}, {s("VOCE"), s("015")}}));
    EXPECT_TRUE(db.locate(Table::Amounts, {{s("CODICE"), s("0d0102")}, {s("VOCE"), s("015")}}, Qt::CaseInsensitive));

    EXPECT_EQ(db.referenceAmount(s("0D0102"), s("015")), 30000.5);
    // A stored zero comes back as 0.0, while a missing row gives nullopt. Callers must test for a
    // value before using the number.
    EXPECT_EQ(db.referenceAmount(s("000061"), s("015")), 0.0);
    EXPECT_EQ(db.referenceAmount(s("000096"), s("015")), std::nullopt);
}

// A look-up leaves no read of the file open behind it: another program may change the
// amounts in between, and the next look-up sees the change.
TEST_F(ReferenceDbTest, LookUpsHoldNoReadOpenAndSeeChangesMadeInBetween)
{
    // One look-up that finds nothing and one that finds a row are made first. A statement left
    // standing on its row would keep SQLite's shared lock and could make the UPDATE below fail.
    ASSERT_EQ(db.referenceAmount(s("000096"), s("015")), std::nullopt);
    ASSERT_EQ(db.referenceAmount(s("0D0102"), s("015")), 30000.5);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(folder.path(reference::amountsFile())).constData(), &other), SQLITE_OK);
    // EXPECT rather than ASSERT, so that after a failed update the test still goes on to close the
    // second connection.
    EXPECT_EQ(sqlite3_exec(other, "UPDATE IU SET IMPORTO = 12 WHERE CODICE = '0D0102' AND VOCE = '015'", nullptr,
                           nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(other);
    sqlite3_close(other);
    EXPECT_EQ(db.referenceAmount(s("0D0102"), s("015")), 12.0);
    // The row that was not updated must keep its value of 100.
    EXPECT_EQ(db.referenceAmount(s("0D0102"), s("020")), 100.0);
}

TEST_F(ReferenceDbTest, ReadsFieldsAsTextOrNumber)
{
    // The search by cadastral code ignores case: h501 finds H501.
    const auto rome = db.institutionByCadastralCode(s("h501"));
    ASSERT_TRUE(rome);
    EXPECT_EQ(rome->text(s("Codice")), s("6144"));
    // The text "6144" can be read as a number. Text that is not a number raises an error instead
    // of giving 0, and so does a field the row does not have.
    EXPECT_EQ(rome->number(s("Codice")), 6144);
    EXPECT_EQ(rome->text(s("DENOMINAZIONE")), s("ROMA CAPITALE"));
    EXPECT_THROW(rome->number(s("Denominazione")), base::Error);
    EXPECT_THROW(rome->text(s("Provincia")), base::Error);

    const auto merged = db.institutionByCadastralCode(s("F402"));
    ASSERT_TRUE(merged);
    // A missing code reads as empty text and as 0, without an error, so 0 alone does not tell a
    // missing code from a stored zero.
    EXPECT_EQ(merged->text(s("Codice")), QString());
    EXPECT_EQ(merged->number(s("Codice")), 0);
}

TEST_F(ReferenceDbTest, UnknownFieldIsRefused)
{
    // A wrong field name raises an error, unlike a value that is absent, which gives an empty
    // result.
    EXPECT_THROW(db.locate(Table::Institutions, {{s("Provincia"), s("RM")}}), base::Error);
    // A field of the other table is unknown here too.
    EXPECT_THROW(db.locate(Table::Institutions, {{s("VOCE"), s("015")}}), base::Error);
}

TEST_F(ReferenceDbTest, EmptySurveyCodeCountsAsNotFoundForTheIgopLookup)
{
    EXPECT_EQ(db.igopCode(s("h501")), s("6144"));
    // The transmission's entity check still finds the name of a merged comune.
    EXPECT_EQ(db.institutionName(s("f402")), s("COMUNE DI MONTALCINO"));
    // F402 is in the table but has no survey code, and Z999 is not in the table; igopCode answers
    // nullopt for both. Only institutionName tells the two apart.
    EXPECT_EQ(db.igopCode(s("F402")), std::nullopt);
    EXPECT_EQ(db.institutionName(s("Z999")), std::nullopt);
    EXPECT_EQ(db.igopCode(s("Z999")), std::nullopt);
    // An empty field is "not found", never the row listed without a cadastral code.
    EXPECT_FALSE(db.institutionByCadastralCode(QString()));
    EXPECT_EQ(db.igopCode(QString()), std::nullopt);
}

TEST_F(ReferenceDbTest, ClosedTablesRefuseLookupsAndReopenReadsTheFilesAgain)
{
    ASSERT_TRUE(db.institutionByCadastralCode(s("H501")));
    db.close();
    EXPECT_FALSE(db.isOpen());
    // A look-up on closed tables raises an error; returning "not found" would hide that nothing
    // was read.
    EXPECT_THROW(db.institutionByCadastralCode(s("H501")), base::Error);
    db.close(); // closing twice is harmless

    // While closed, the archive restore may put other files in place.
    ReferenceTableWriter::writeInstitutions({{s("M999"), s("1"), s("RIPRISTINATO")}},
                                            folder.path(reference::institutionsFile()));
    db.open();
    EXPECT_TRUE(db.isOpen());
    // H501 was in the first file and is not in the new one, so finding it here would mean that
    // data from before close() was still in use.
    EXPECT_FALSE(db.institutionByCadastralCode(s("H501")));
    EXPECT_EQ(db.institutionByCadastralCode(s("m999"))->text(s("Denominazione")), s("RIPRISTINATO"));
    EXPECT_EQ(db.referenceAmount(s("0D0102"), s("015")), 30000.5);
}

TEST_F(ReferenceDbTest, OpeningFailsClearlyAndLeavesBothTablesClosed)
{
    struct Case
    {
        const char* name;
        QString file;
        QByteArray bytes; // empty: the file is removed
        QString expected;
    };
    // The first case removes a file; the second puts plain text where SQLite expects its own file
    // format. Both messages name the file at fault.
    const Case cases[] = {
        {"missing amounts", reference::amountsFile(), {}, s("Iu.dat: il file non esiste")},
        {"not a database", reference::institutionsFile(), QByteArrayLiteral("COD_CATAST;Codice\nH501;1\n"),
         s("ISTITUZ.DAT: il file è danneggiato")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores what the case before removed or replaced; otherwise the second case would still
        // lack the amounts file. It also leaves db open, so the open() below starts from an open
        // state.
        SetUp(); // fresh, good files
        QFile::remove(folder.path(c.file));
        if (!c.bytes.isEmpty())
            folder.writeFile(c.file, c.bytes);
        try {
            db.open();
            ADD_FAILURE() << "opened";
        } catch (const base::Error& e) {
            EXPECT_TRUE(e.userText().contains(c.expected)) << e.userText().toStdString();
        }
        // The failed open must not leave the other, sound table open, nor the connections from
        // before.
        EXPECT_FALSE(db.isOpen());
    }

    SetUp();
    {
        // The inner block ends the life of this connection before its file is moved into place.
        SqliteConnection other = SqliteConnection::openForWriting(folder.path(s("altro.db")), s("altro.db"));
        // A sound SQLite file with the right table name but without the fields Codice and
        // Denominazione. It shows that open() checks the fields and not just that the file can be
        // read.
        other.exec(s("CREATE TABLE ISTITUZ (COD_CATAST TEXT, Nome TEXT)"));
    }
    // QFile::rename does not replace an existing file, so the old table has to be removed first.
    QFile::remove(folder.path(reference::institutionsFile()));
    QFile::rename(folder.path(s("altro.db")), folder.path(reference::institutionsFile()));
    try {
        db.open();
        ADD_FAILURE() << "opened";
    } catch (const base::Error& e) {
        EXPECT_EQ(e.userText(), s("Il file ISTITUZ.DAT non contiene la tabella delle istituzioni "
                                  "(campi COD_CATAST, Codice, Denominazione)."));
    }
}

TEST_F(ReferenceDbTest, TablesAreOpenedForReadingOnly)
{
    const QString path = ReferenceDb::filePath(folder.folder(), reference::institutionsFile());
    // The content is compared byte for byte at the end, which would also show a change made by
    // merely opening or searching the table.
    const QByteArray before = folder.readFile(reference::institutionsFile());
    SqliteConnection readOnly = SqliteConnection::openReadOnly(path, reference::institutionsFile());
    try {
        readOnly.exec(s("DELETE FROM ISTITUZ"));
        ADD_FAILURE() << "the write went through";
    } catch (const base::Error& e) {
        EXPECT_EQ(e.userText(), s("Errore nell'archivio ISTITUZ.DAT: l'archivio è aperto in sola lettura."));
    }
    readOnly.close();
    db.institutionByCadastralCode(s("H501"));
    db.close();
    EXPECT_EQ(folder.readFile(reference::institutionsFile()), before);
    // Opening never creates a file.
    EXPECT_THROW(SqliteConnection::openReadOnly(folder.path(s("nuovo.db")), s("nuovo.db")), base::Error);
    EXPECT_FALSE(QFile::exists(folder.path(s("nuovo.db"))));
}

TEST(ReferenceDbFolders, TakesTheInstallationFilesWhenTheProgramFolderHasNone)
{
    QTemporaryDir installation;
    QTemporaryDir entity;
    ReferenceTableWriter::writeInstitutions(INSTITUTIONS, QDir(installation.path()).filePath(s("ISTITUZ.DAT")));
    ReferenceTableWriter::writeAmounts(AMOUNTS, QDir(installation.path()).filePath(s("Iu.dat")));
    // The first folder is the entity's own and is still empty; the second is the one to fall back
    // on.
    const base::ProgramFolder folder(entity.path(), installation.path());

    ReferenceDb db(folder);
    db.open();
    EXPECT_EQ(db.igopCode(s("A001")), s("204"));
    db.close();

    // The program folder's own file wins once it exists.
    ReferenceTableWriter::writeInstitutions({{s("A001"), s("777"), s("PROPRIA")}}, folder.path(s("ISTITUZ.DAT")));
    // Only ISTITUZ.DAT was written to the entity's folder, yet open() needs both tables. The
    // amounts still come from the installation, so the choice is made file by file. It is made
    // anew when the tables are opened.
    db.open();
    EXPECT_EQ(db.igopCode(s("A001")), s("777"));
}

TEST(ShippedReferenceFiles, FindRomeTheUnionsAndTheComuniMergedSince2016)
{
    // These are real data files and not the fixture's rows, so a change to their content can
    // require new values here.
    ReferenceDb db(base::ProgramFolder(QStringLiteral(CA_TEST_PROGRAM_DIR)));
    db.open();

    const auto rome = db.institutionByCadastralCode(s("h501"));
    ASSERT_TRUE(rome);
    EXPECT_EQ(rome->text(s("COD_CATAST")), s("H501"));
    EXPECT_EQ(rome->text(s("Codice")), s("6144"));
    EXPECT_TRUE(rome->text(s("Denominazione")).contains(s("ROMA")));

    // Montalcino merged with San Giovanni d'Asso on 1.1.2017 under a new code: the
    // 2016 comune keeps its own code and name; its survey code is not known.
    EXPECT_EQ(db.institutionByCadastralCode(s("F402"))->text(s("Denominazione")), s("COMUNE DI MONTALCINO"));
    EXPECT_EQ(db.igopCode(s("F402")), std::nullopt);
    EXPECT_EQ(db.igopCode(s("H911")), std::nullopt); // San Giovanni d'Asso
    EXPECT_EQ(db.igopCode(s("M378")), s("12829"));
    // Homonyms told apart by province.
    EXPECT_EQ(db.igopCode(s("C337")), s("2059"));  // Castro (BG)
    EXPECT_EQ(db.igopCode(s("M261")), s("8258"));  // Castro (LE)
    // A union of comuni under its look-up code ("U" + survey code 15464 in base 36).
    const auto union_ = db.locate(ReferenceDb::Table::Institutions, {{s("Codice"), s("15464")}});
    ASSERT_TRUE(union_);
    EXPECT_EQ(union_->text(s("COD_CATAST")), s("UBXK"));
    EXPECT_EQ(db.igopCode(s("ubxk")), s("15464"));

    // No sourced reference salary is shipped: the salary check finds nothing to compare.
    EXPECT_EQ(db.referenceAmount(s("0D0102"), reference::basicSalaryItem()), std::nullopt);
}
