/*
 * Checks the reference command: looking up an institution by cadastral code, and replacing the
 * institution and reference amount tables from CSV files. The run helper calls the program
 * in-process with string-backed streams, so exit code, output and error text can be compared
 * exactly. The import tests keep the bytes of the shipped table, try a faulty file that must leave
 * them untouched, and then load a valid one.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "cli/cli_app.h"
#include "support/temp_program_folder.h"

namespace {

QString s(const char* utf8)
{
    // The expected messages contain accented letters such as those in "già", so the literals must
    // be decoded as UTF-8.
    return QString::fromUtf8(utf8);
}

struct CliResult
{
    int code;
    QString out;
    QString err;
};

/// Runs the command-line program on `folder`, installed in the build's program folder.
CliResult run(const QString& folder, QStringList args)
{
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    // The folder goes in first and the option in front of it, so the program receives --dir, the
    // folder, then the command. The list is taken by value and the caller's copy stays unchanged.
    args.prepend(folder);
    args.prepend(s("--dir"));
    const int code = cli::runCli(args, QStringLiteral(CA_TEST_PROGRAM_DIR), outStream, errStream);
    return {code, out, err};
}

} // namespace

TEST(ReferenceCommand, FindsAnInstitutionByCadastralCodeIgnoringCase)
{
    testsupport::TempProgramFolder folder;
    const CliResult rome = run(folder.path(QString()), {s("reference"), s("find"), s("h501")});
    EXPECT_EQ(rome.code, cli::EXIT_DONE) << rome.err.toStdString();
    EXPECT_EQ(rome.out, s("H501;6144;ROMA CAPITALE\n"));

    // This institution has no number: the middle field stays empty and the separators remain.
    const CliResult merged = run(folder.path(QString()), {s("reference"), s("find"), s("F402")});
    EXPECT_EQ(merged.out, s("F402;;COMUNE DI MONTALCINO\n"));

    const CliResult absent = run(folder.path(QString()), {s("reference"), s("find"), s("Q999")});
    // A code that is not found gives the findings status, with the message on the error stream;
    // the error status is for wrong usage, as in the next case.
    EXPECT_EQ(absent.code, cli::EXIT_FINDINGS);
    EXPECT_EQ(absent.out, QString());
    EXPECT_EQ(absent.err, s("Codice catastale Q999 non trovato nella tabella delle istituzioni.\n"));

    const CliResult usage = run(folder.path(QString()), {s("reference"), s("find")});
    EXPECT_EQ(usage.code, cli::EXIT_ERROR);
    EXPECT_EQ(usage.err, s("Uso: reference find CODICE_CATASTALE | reference import FILE.csv | reference import-amounts "
                           "FILE.csv\n"));
}

TEST(ReferenceCommand, ImportReplacesTheFolderTableOnlyFromAValidFile)
{
    testsupport::TempProgramFolder folder;
    folder.copyShipped(s("ISTITUZ.DAT"));
    // Kept to prove byte for byte that the refused import wrote nothing.
    const QByteArray shipped = folder.readFile(s("ISTITUZ.DAT"));
    QTemporaryDir sources;
    // The file object is destroyed when the lambda returns, which closes it, so the content is on
    // disk before the program opens the path.
    auto writeCsv = [&](const char* name, const QByteArray& bytes) {
        const QString path = QDir(sources.path()).filePath(s(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    };

    const CliResult bad = run(folder.path(QString()),
                        {s("reference"), s("import"),
                         writeCsv("errato.csv", "COD_CATAST;Codice;Denominazione\nH501;6144;ROMA\nH501;1;DOPPIO\n")});
    EXPECT_EQ(bad.code, cli::EXIT_ERROR);
    EXPECT_EQ(bad.err, s("Il file errato.csv contiene errori:\n"
                         "riga 3: codice catastale H501 già presente alla riga 2\n"
                         "La tabella delle istituzioni (ISTITUZ.DAT) non è stata modificata.\n"));
    EXPECT_EQ(folder.readFile(s("ISTITUZ.DAT")), shipped);

    const CliResult good = run(folder.path(QString()),
                         {s("reference"), s("import"),
                          writeCsv("ufficio.csv", "COD_CATAST;Codice;Denominazione\nH501;99999;ROMA\n")});
    EXPECT_EQ(good.code, cli::EXIT_DONE) << good.err.toStdString();
    EXPECT_EQ(good.out, s("ISTITUZ.DAT: 1 istituzioni importate.\n"));
    EXPECT_EQ(run(folder.path(QString()), {s("reference"), s("find"), s("H501")}).out, s("H501;99999;ROMA\n"));
    // A001 is not in the imported file and is no longer found, so the import replaces the table
    // instead of merging into it.
    EXPECT_EQ(run(folder.path(QString()), {s("reference"), s("find"), s("A001")}).code, cli::EXIT_FINDINGS);
    EXPECT_TRUE(QFile::exists(folder.path(s("ListaIstituzioni.xlsx"))));
}

TEST(ReferenceCommand, ImportAmountsLoadsIuDatOnlyFromAValidFile)
{
    testsupport::TempProgramFolder folder;
    folder.copyShipped(s("Iu.dat"));
    const QByteArray shipped = folder.readFile(s("Iu.dat"));
    folder.writeFile(s("errato.csv"), "CODICE;VOCE;IMPORTO\n0D0102;015;21166,71\n0D0103;015;-3\n0D01;015;5\n");
    const CliResult bad =
        run(folder.path(QString()), {s("reference"), s("import-amounts"), folder.path(s("errato.csv"))});
    EXPECT_EQ(bad.code, cli::EXIT_ERROR);
    EXPECT_EQ(bad.out, QString());
    EXPECT_EQ(bad.err, s("Il file errato.csv contiene errori:\n"
                         "riga 3: importo \"-3\" non valido (un numero non negativo con al massimo due decimali)\n"
                         "riga 4: codice di qualifica \"0D01\" non valido (servono 6 lettere o cifre)\n"
                         "La tabella degli importi di riferimento (Iu.dat) non è stata modificata.\n"));
    EXPECT_EQ(folder.readFile(s("Iu.dat")), shipped);

    // Covers an amount with a decimal comma and a whole one without decimals.
    folder.writeFile(s("importi.csv"), "CODICE;VOCE;IMPORTO\n0D0102;015;21166,71\n0D0103;015;23000\n");
    const CliResult good =
        run(folder.path(QString()), {s("reference"), s("import-amounts"), folder.path(s("importi.csv"))});
    EXPECT_EQ(good.code, cli::EXIT_DONE) << good.err.toStdString();
    EXPECT_EQ(good.out, s("Iu.dat: 2 importi di riferimento caricati.\n"));
    EXPECT_NE(folder.readFile(s("Iu.dat")), shipped);
}
