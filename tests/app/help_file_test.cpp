/*
 * Checks how help files are read: the title, the numbered topics found by their anchors, and the
 * error for a missing file. It then loads the two shipped help files and holds the first against
 * the table catalogue, so a help number added to a table without a matching topic fails here.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "app/help_file.h"
#include "app/shell_texts.h"
#include "base/error.h"
#include "store/catalogue.h"

using app::HelpFile;

namespace {

QString shipped(const QString& name)
{
    return QDir(QStringLiteral(CA_TEST_PROGRAM_DIR)).filePath(name);
}

TEST(HelpFile, FindsTheTopicsByTheirAnchors)
{
    // The sample mixes upper and lower case tags, pads the title with blanks, repeats topic-5 and
    // adds an anchor that is no topic; what remains is 5 and 12, once each.
    const HelpFile help = HelpFile::fromHtml(QStringLiteral(
        "<html><head><title> Guida </title></head><body><a name=\"topic-5\"></a><p>x</p>"
        "<A NAME=\"topic-12\"></A><a name=\"altro\"></a><a name=\"topic-5\"></a></body></html>"));
    EXPECT_EQ(help.title(), QStringLiteral("Guida"));
    EXPECT_EQ(help.topics(), (QList<int>{5, 12}));
    EXPECT_TRUE(help.hasTopic(12));
    EXPECT_FALSE(help.hasTopic(7));
    EXPECT_EQ(HelpFile::anchorFor(12), QStringLiteral("topic-12"));
}

TEST(HelpFile, AMissingFileIsNamedInTheError)
{
    try {
        HelpFile::load(shipped(QStringLiteral("assente.hlp")));
        // Reached only when load returns without throwing; without it a missing error would pass
        // unnoticed.
        FAIL() << "no error";
    } catch (const base::Error& e) {
        EXPECT_TRUE(e.userText().contains(QStringLiteral("assente.hlp")));
    }
}

TEST(HelpFile, TheNormativaHasATopicForEveryTableAndInformationSheet)
{
    const HelpFile help = HelpFile::load(shipped(app::texts::normativaFile()));
    EXPECT_FALSE(help.title().isEmpty());
    QList<int> wanted{2, 3};
    for (const store::TableDef& def : store::catalogue::items()) {
        // A context of 0 asks for no topic, and tables may share a context, so both zeros and
        // repeats are skipped.
        if (def.helpContext != 0 && !wanted.contains(def.helpContext))
            wanted << def.helpContext;
    }
    // Guards the catalogue itself: if a context from 5 to 19 dropped out of it, the loop below
    // would silently check less.
    for (int context = 5; context <= 19; ++context)
        EXPECT_TRUE(wanted.contains(context)) << context;
    for (int context : wanted)
        EXPECT_TRUE(help.hasTopic(context)) << context;
}

TEST(HelpFile, TheManualLoadsWithItsContents)
{
    const HelpFile help = HelpFile::load(shipped(app::texts::manualFile()));
    EXPECT_FALSE(help.title().isEmpty());
    EXPECT_GE(help.topics().size(), 5);
}

} // namespace
