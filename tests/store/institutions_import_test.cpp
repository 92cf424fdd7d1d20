/*
 * Checks importInstitutions, which turns a CSV file into the table ISTITUZ.DAT and rewrites
 * ListaIstituzioni.xlsx beside it. The fixture fills a program folder with an old table, an empty
 * amounts table and a placeholder list, and keeps the CSV in a separate directory. After a good
 * import both files are new; after a malformed file or a folder that refuses writing, the old
 * table must be the same byte for byte and no stray file may be left.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "base/error.h"
#include "store/institutions_import.h"
#include "store/reference_db.h"
#include "store/reference_table_writer.h"
#include "support/temp_program_folder.h"
#include "support/unwritable_folder.h"

using namespace store;

namespace {

QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

class InstitutionsImport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ReferenceTableWriter::writeInstitutions({{s("H501"), s("6144"), s("ROMA CAPITALE")}},
                                                folder.path(s("ISTITUZ.DAT")));
        ReferenceTableWriter::writeAmounts({}, folder.path(s("Iu.dat")));
        folder.writeFile(s("ListaIstituzioni.xlsx"), "lista precedente");
        // Taken after the table is written, as the bytes that a refused import must leave.
        before = folder.readFile(s("ISTITUZ.DAT"));
    }

    // Written outside the program folder, so that folderFiles() lists just what the import left
    // there.
    QString importFile(const QByteArray& bytes)
    {
        const QString path = source.filePath(s("ufficio.csv"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        return path;
    }

    QStringList folderFiles() const { return QDir(folder.path(QString())).entryList(QDir::Files, QDir::Name); }

    testsupport::TempProgramFolder folder;
    QTemporaryDir sourceDir;
    // Initialised from sourceDir, so it must stay declared after it.
    QDir source{sourceDir.path()};
    QByteArray before;
};

} // namespace

TEST_F(InstitutionsImport, ReplacesTheTableAndTheCodeList)
{
    const int count = importInstitutions(
        folder.folder(), importFile("COD_CATAST;Codice;Denominazione\nA001;204;COMUNE DI ABANO TERME\n"
                                    "UBXK;15464;UNIONE BASSA OVEST PARMENSE\n"));
    EXPECT_EQ(count, 2);

    ReferenceDb db(folder.folder());
    db.open();
    // The lower-case key checks that the look-up ignores case.
    EXPECT_EQ(db.igopCode(s("a001")), s("204"));
    EXPECT_EQ(db.igopCode(s("UBXK")), s("15464"));
    // The import replaces the table instead of adding to it, so the old row is gone.
    EXPECT_FALSE(db.institutionByCadastralCode(s("H501")));
    // PK starts a zip archive, which an XLSX file is; the placeholder text starts otherwise.
    EXPECT_TRUE(folder.readFile(s("ListaIstituzioni.xlsx")).startsWith("PK"));
    EXPECT_EQ(folderFiles(), (QStringList{s("ISTITUZ.DAT"), s("Iu.dat"), s("ListaIstituzioni.xlsx")}));
}

TEST_F(InstitutionsImport, MalformedFileKeepsTheOldTableWhole)
{
    // A good row before the code A0002, one character too long, shows that no part of a faulty
    // file is taken over. The other two lack a column or are empty.
    const QByteArray cases[] = {
        "COD_CATAST;Codice;Denominazione\nA001;204;COMUNE DI ABANO TERME\nA0002;205;TROPPO LUNGO\n",
        "Codice;Denominazione\n204;COMUNE DI ABANO TERME\n",
        "",
    };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.constData());
        try {
            importInstitutions(folder.folder(), importFile(bytes));
            ADD_FAILURE() << "imported";
        } catch (const base::Error& e) {
            EXPECT_TRUE(e.userText().startsWith(s("Il file ufficio.csv contiene errori:\n")))
                << e.userText().toStdString();
            EXPECT_TRUE(e.userText().endsWith(
                s("\nLa tabella delle istituzioni (ISTITUZ.DAT) non è stata modificata.")));
        }
        EXPECT_EQ(folder.readFile(s("ISTITUZ.DAT")), before);
        EXPECT_EQ(folder.readFile(s("ListaIstituzioni.xlsx")), QByteArray("lista precedente"));
        EXPECT_EQ(folderFiles(), (QStringList{s("ISTITUZ.DAT"), s("Iu.dat"), s("ListaIstituzioni.xlsx")}));
    }
    EXPECT_THROW(importInstitutions(folder.folder(), source.filePath(s("mancante.csv"))), base::Error);
    EXPECT_EQ(folder.readFile(s("ISTITUZ.DAT")), before);
}

TEST_F(InstitutionsImport, UnwritableFolderKeepsTheOldTableWhole)
{
    const QString csv = importFile("COD_CATAST;Codice;Denominazione\nA001;204;COMUNE DI ABANO TERME\n");
    const bool refused = testsupport::runWithUnwritableFolder(folder.path(QString()), [&] {
        try {
            importInstitutions(folder.folder(), csv);
            return false;
        } catch (const base::Error& e) {
            return e.userText().endsWith(s("non è stata modificata."));
        }
    });
    EXPECT_TRUE(refused);
    EXPECT_EQ(folder.readFile(s("ISTITUZ.DAT")), before);
    EXPECT_EQ(folderFiles(), (QStringList{s("ISTITUZ.DAT"), s("Iu.dat"), s("ListaIstituzioni.xlsx")}));
}
