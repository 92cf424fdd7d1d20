/*
 * Checks how report layouts are filled: a ReportTemplate replaces bracketed placeholders with
 * values from a ReportVariables, and renderReport does the same with a template file read from the
 * program folder. The table of layouts pins down the placeholder syntax, including what yields
 * nothing and what stays as written. The remaining tests cover the list of placeholder names, an
 * absent template file and the order in which variables are kept.
 */
#include <gtest/gtest.h>

#include "forms/report.h"
#include "forms/report_template.h"
#include "support/temp_program_folder.h"

using forms::ReportTemplate;
using forms::ReportVariables;

namespace {

// Each value is picked for one rule: markup characters for escaping, -1 for no choice, a large
// whole number for the thousands dots, a fraction for the two decimals, and TABCOMP for reading
// single characters.
ReportVariables sample()
{
    ReportVariables v;
    v.set(QStringLiteral("ENTE"), QStringLiteral("COMUNE DI <PROVA> & C."));
    v.set(QStringLiteral("Q4"), 1);
    v.set(QStringLiteral("Q62"), 2);
    v.set(QStringLiteral("QNONE"), -1);
    v.set(QStringLiteral("D25"), ReportVariables::Value(qint64(1234567)));
    v.set(QStringLiteral("D1"), 12.5);
    v.set(QStringLiteral("TABCOMP"), QStringLiteral("SNSSN"));
    v.set(QStringLiteral("NOTE"), QStringLiteral("riga uno\r\nriga due"));
    return v;
}

} // namespace

TEST(ReportTemplate, FillsEachKindOfPlaceholder)
{
    struct Case
    {
        const char* name;
        const char* layout;
        const char* expected;
    };
    // Items after a bar are picked by index from 0, so Q4 = 1 gives "NO", the second. Positions
    // after @ count from 1: in SNSSN, @3 is S and @5 is N. The * item also catches a position past
    // the end, which otherwise gives nothing. An unknown name disappears, but brackets that don't
    // form a placeholder, or never close, stay in the text. A \r\n pair becomes one line break.
    const Case cases[] = {
        {"text is escaped", "<b>[ENTE]</b>", "<b>COMUNE DI &lt;PROVA&gt; &amp; C.</b>"},
        {"line breaks", "[NOTE]", "riga uno<br>riga due"},
        {"whole number with thousands dots", "[D25]", "1.234.567"},
        {"decimal number", "[D1] %", "12,50 %"},
        {"answer in words", "[Q4|SI|NO]", "NO"},
        {"third item", "[Q62|SI|NO|Non tenuto]", "Non tenuto"},
        {"no choice gives nothing", "([QNONE|SI|NO])", "()"},
        {"index beyond the items gives nothing", "([Q62|SI|NO])", "()"},
        {"empty item", "([Q62|SI|NO|])", "()"},
        {"character at a position", "[TABCOMP@3][TABCOMP@5]", "SN"},
        {"position beyond the end", "([TABCOMP@9])", "()"},
        {"character mapped to words", "[TABCOMP@1|S=SI|N=NO] [TABCOMP@2|S=SI|N=NO]", "SI NO"},
        {"no key matches", "([TABCOMP@9|S=SI|N=NO])", "()"},
        {"any other value", "[TABCOMP@2|S=SI|*=NO] [TABCOMP@9|S=SI|*=NO]", "NO NO"},
        {"unknown variable gives nothing", "a[MISSING]b", "ab"},
        {"other brackets stay", "[1] [a b] [Q4", "[1] [a b] [Q4"},
    };
    const ReportVariables v = sample();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReportTemplate(QString::fromUtf8(c.layout)).fill(v), QString::fromUtf8(c.expected));
    }
}

TEST(ReportTemplate, ListsThePlaceholdersOnce)
{
    // No variables are needed, as the names come from the layout alone. They keep the order of
    // first appearance, without their items or position, and the second ENTE adds nothing.
    const ReportTemplate t(QStringLiteral("[ENTE] [Q4|SI|NO] [TABCOMP@2] [ENTE] [P12]"));
    EXPECT_EQ(t.variableNames(), (QStringList{QStringLiteral("ENTE"), QStringLiteral("Q4"), QStringLiteral("TABCOMP"),
                                              QStringLiteral("P12")}));
}

TEST(ReportTemplate, AMissingTemplateGivesAnEmptyReport)
{
    testsupport::TempProgramFolder folder;
    forms::Report report{QStringLiteral("pi1.frf"), sample()};
    EXPECT_EQ(forms::renderReport(folder.folder(), report), QString());

    // The same folder and report are used again once the file exists, so the earlier miss must not
    // be remembered. The accented letter shows that the file is read as UTF-8.
    folder.writeFile(QStringLiteral("pi1.frf"), QStringLiteral("<p>[ENTE] è qui</p>").toUtf8());
    EXPECT_EQ(forms::renderReport(folder.folder(), report), QStringLiteral("<p>COMUNE DI &lt;PROVA&gt; &amp; C. è qui</p>"));
}

TEST(ReportVariables, ASecondSetKeepsThePlaceAndTakesTheValue)
{
    ReportVariables v;
    v.set(QStringLiteral("A"), 1);
    v.set(QStringLiteral("B"), 2);
    // The second value also changes type, from number to text. A stays ahead of B because its
    // place dates from the first set.
    v.set(QStringLiteral("A"), QStringLiteral("x"));
    EXPECT_EQ(v.names(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(ReportVariables::displayText(*v.value(QStringLiteral("A"))), QStringLiteral("x"));
    EXPECT_FALSE(v.value(QStringLiteral("C")).has_value());
}
