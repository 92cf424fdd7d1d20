#include <gtest/gtest.h>

#include "base/cp1252.h"
#include "base/error.h"
#include "store/reference_csv.h"

using namespace store;

namespace {

QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

/// The message of the error the file raises, or "accepted".
QString institutionsFault(const QByteArray& bytes)
{
    // Only base::Error is turned into text; an exception of another type leaves the helper and
    // fails the test. When nothing is thrown, "accepted" matches none of the expected messages, so
    // a file wrongly accepted fails with a readable value.
    try {
        ReferenceCsv::parseInstitutions(bytes, s("lista.csv"));
        return s("accepted");
    } catch (const base::Error& e) {
        return e.userText();
    }
}

QString amountsFault(const QByteArray& bytes)
{
    try {
        ReferenceCsv::parseAmounts(bytes, s("importi.csv"));
        return s("accepted");
    } catch (const base::Error& e) {
        return e.userText();
    }
}

} // namespace

TEST(ReferenceCsv, ReadsInstitutionsWithQuotesLineEndsAndOldEncodings)
{
    // One input covers many tolerated forms: a byte order mark, blanks around header names and
    // header names in other case, CRLF and LF mixed, a blank line, a semicolon and a doubled quote
    // inside quotes, and an empty code.
    const QByteArray utf8 = "\xEF\xBB\xBF"
                            "cod_catast ; CODICE ; denominazione\r\n"
                            "h501;6144;ROMA CAPITALE\r\n"
                            "\r\n"
                            "C745;2376;\"COMUNE DI CITT\xC3\x80 DI CASTELLO\"\r\n"
                            "UBXK;15464;\"UNIONE \"\"BASSA\"\"; OVEST\"\n"
                            "F402;;COMUNE DI MONTALCINO\n";
    const QList<InstitutionRecord> rows = ReferenceCsv::parseInstitutions(utf8, s("lista.csv"));
    // The blank line gives no record, the order of the file is kept, and h501 comes back in upper
    // case as H501.
    const QList<InstitutionRecord> expected = {
        {s("H501"), s("6144"), s("ROMA CAPITALE")},
        {s("C745"), s("2376"), s("COMUNE DI CITTÀ DI CASTELLO")},
        {s("UBXK"), s("15464"), s("UNIONE \"BASSA\"; OVEST")},
        {s("F402"), QString(), s("COMUNE DI MONTALCINO")},
    };
    EXPECT_EQ(rows, expected);

    // A list saved by an older spreadsheet program in Windows-1252 keeps its accents.
    const QByteArray cp1252 = "COD_CATAST;Codice;Denominazione\n" +
                              base::encodeCp1252(s("C745;2376;COMUNE DI CITTÀ DI CASTELLO\n"));
    EXPECT_EQ(ReferenceCsv::parseInstitutions(cp1252, s("lista.csv")).at(0).name, s("COMUNE DI CITTÀ DI CASTELLO"));
}

TEST(ReferenceCsv, RefusesMalformedInstitutionFilesNamingTheLine)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        const char* expected;
    };
    const QByteArray head = "COD_CATAST;Codice;Denominazione\n";
    const Case cases[] = {
        {"empty file", "", "Il file è vuoto: manca l'intestazione COD_CATAST;Codice;Denominazione."},
        {"header only", head, "Il file non contiene istituzioni."},
        {"other header", "CODICE;VOCE;IMPORTO\nH501;1;ROMA\n",
         "riga 1: l'intestazione deve essere COD_CATAST;Codice;Denominazione"},
        {"too few fields", head + "H501;6144\n", "riga 2: attesi 3 campi separati da ';', trovati 2"},
        {"too many fields", head + "H501;6144;ROMA;RM\n", "riga 2: attesi 3 campi separati da ';', trovati 4"},
        {"cadastral code too long", head + "H5011;6144;ROMA\n",
         "riga 2: codice catastale \"H5011\" non valido (servono 4 lettere o cifre)"},
        {"cadastral code with a blank", head + "H 01;6144;ROMA\n", "riga 2: codice catastale \"H 01\" non valido"},
        {"code with letters", head + "H501;61A4;ROMA\n", "riga 2: codice \"61A4\" non valido (da 1 a 5 cifre)"},
        {"code too long", head + "H501;123456;ROMA\n", "riga 2: codice \"123456\" non valido"},
        {"both codes missing", head + ";;ROMA\n", "riga 2: mancano sia il codice catastale sia il codice"},
        {"name missing", head + "H501;6144;  \n", "riga 2: manca la denominazione"},
        {"duplicate code", head + "H501;6144;ROMA\nh501;1;ALTRA\n",
         "riga 3: codice catastale H501 già presente alla riga 2"},
        {"open quote", head + "H501;6144;\"ROMA\n", "riga 2: virgolette non chiuse"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString fault = institutionsFault(c.bytes);
        // The heading carries the display name given to the parser, and it is expected even for
        // faults of the file as a whole, such as an empty file.
        EXPECT_TRUE(fault.startsWith(s("Il file lista.csv contiene errori:\n"))) << fault.toStdString();
        EXPECT_TRUE(fault.contains(s(c.expected))) << fault.toStdString();
    }
}

TEST(ReferenceCsv, ListsEveryFaultUpToTwentyThenCountsTheRest)
{
    QByteArray bytes = "COD_CATAST;Codice;Denominazione\nH501;6144;ROMA\n";
    for (int i = 0; i < 25; ++i)
        bytes += "XX;1;RIGA\n";
    const QString fault = institutionsFault(bytes);
    EXPECT_TRUE(fault.contains(s("riga 3: codice catastale \"XX\"")));
    EXPECT_TRUE(fault.contains(s("riga 22: ")));
    EXPECT_FALSE(fault.contains(s("riga 23: ")));
    EXPECT_TRUE(fault.endsWith(s("\n... e altri 5 errori."))) << fault.toStdString();
}

TEST(ReferenceCsv, ReadsAndChecksReferenceAmounts)
{
    // Both decimal marks are read: 30000.50 gives 30000.5 and 21166,7 gives 21166.7. The category
    // 0d0102 is stored in upper case, and an amount of 0 is kept as a record.
    const QList<AmountRecord> rows = ReferenceCsv::parseAmounts(
        "CODICE;VOCE;IMPORTO\n0d0102;015;30000.50\n000061;015;21166,7\n000096;015;0\n", s("importi.csv"));
    const QList<AmountRecord> expected = {
        {s("0D0102"), s("015"), 30000.5}, {s("000061"), s("015"), 21166.7}, {s("000096"), s("015"), 0}};
    EXPECT_EQ(rows, expected);
    // A table with no amounts is valid: every category then gives no finding.
    EXPECT_TRUE(ReferenceCsv::parseAmounts("CODICE;VOCE;IMPORTO\n", s("importi.csv")).isEmpty());

    struct Case
    {
        const char* name;
        QByteArray line;
        const char* expected;
    };
    // Each line has one faulty field and two good ones. An amount with a thousands dot is refused:
    // 1.234,50 is not read as 1234.5, and 1.234 is not taken for a number with three decimals.
    const Case cases[] = {
        {"short category", "0D010;015;1", "codice di qualifica \"0D010\" non valido"},
        {"long item", "0D0102;0150;1", "voce \"0150\" non valida"},
        {"negative", "0D0102;015;-1", "importo \"-1\" non valido"},
        {"three decimals", "0D0102;015;1.234", "importo \"1.234\" non valido"},
        {"thousands dot", "0D0102;015;1.234,50", "importo \"1.234,50\" non valido"},
        {"text", "0D0102;015;tanti", "importo \"tanti\" non valido"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString fault = amountsFault("CODICE;VOCE;IMPORTO\n" + c.line + "\n");
        EXPECT_TRUE(fault.contains(s("riga 2: ") + s(c.expected))) << fault.toStdString();
    }
    // The key is category and item together, and the second row is refused even though its amount
    // differs.
    EXPECT_TRUE(amountsFault("CODICE;VOCE;IMPORTO\n0D0102;015;1\n0D0102;015;2\n")
                    .contains(s("riga 3: qualifica 0D0102 e voce 015 già presenti alla riga 2")));
}

TEST(ReferenceCsv, FaultyValuesAreQuotedShort)
{
    // A whole line of a file of another kind lands in one field: the message shows its
    // start only.
    const QByteArray longValue = QByteArray(200, 'Q');
    const QString fault =
        amountsFault("CODICE;VOCE;IMPORTO\n" + longValue + ";" + longValue + ";" + longValue + "\n");
    // The quoted part is 79 characters plus the ellipsis, 80 in total, out of the 200 in the
    // field.
    const QString quotedStart = s("\"") + QString(79, QLatin1Char('Q')) + QChar(0x2026) + s("\"");
    EXPECT_TRUE(fault.contains(s("riga 2: codice di qualifica ") + quotedStart + s(" non valido"))) << fault.toStdString();
    EXPECT_TRUE(fault.contains(s("voce ") + quotedStart + s(" non valida")));
    EXPECT_TRUE(fault.contains(s("importo ") + quotedStart + s(" non valido")));
    // A run of 80 Qs would mean that one more character than allowed was shown in some field.
    EXPECT_FALSE(fault.contains(QString(80, QLatin1Char('Q'))));
    EXPECT_FALSE(fault.contains(s("già presenti"))) << "faulty codes are not compared";
    // The heading and three fault lines are separated by three line breaks, with none at the end.
    // One row thus reports its three faulty fields together instead of stopping at the first.
    EXPECT_EQ(fault.count(QLatin1Char('\n')), 3) << fault.toStdString();
}
