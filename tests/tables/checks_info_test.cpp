/*
 * Checks the information texts that explain which checks the system runs on a table. They are
 * looked up by the table's tag and come back as a title and a list of lines. The first test walks
 * through the catalogue to make sure that tables marked as having notes also have a text. The
 * second compares the texts themselves by their first words, approximate length and number of
 * lines.
 */
#include <gtest/gtest.h>

#include "store/catalogue.h"
#include "tables/checks_info.h"

using tables::systemChecksInfo;

// Ties the catalogue to the texts: marking a table as having check notes without adding its text
// makes this fail.
TEST(ChecksInfo, EveryTableWithCheckNotesHasItsInformation)
{
    for (const store::TableDef &table : store::catalogue::items()) {
        // Entries that are not tables, and tables without notes, need no text.
        if (!table.isTable() || !table.checkNotes)
            continue;
        SCOPED_TRACE(table.tag.toStdString());
        const tables::ChecksInfo info = systemChecksInfo(table.tag);
        EXPECT_GE(info.lines.size(), 2);
        EXPECT_TRUE(info.title.startsWith(QStringLiteral("Tabella ")));
    }
    // A table without notes gives an empty list, which a caller can test for.
    EXPECT_TRUE(systemChecksInfo(QStringLiteral("Tab5")).lines.isEmpty());
    // Without a title of its own, the tag itself serves as the title.
    EXPECT_EQ(systemChecksInfo(QStringLiteral("TabRic")).title, QStringLiteral("TabRic"));
}

// Comparing only the start and the rough length allows small changes of wording, but still catches
// a text that was cut short, swapped or split into the wrong lines.
TEST(ChecksInfo, TitlesAndLinesStartAsTheUserExpects)
{
    struct Case
    {
        const char *tag;
        const char *title;
        int line;          // index of the long line
        const char *start; // its first words
        int length;        // its length, about
        int lineCount;
    };
    // A table can appear more than once when several of its lines are checked: Tab1 has five
    // lines, of which 1, 3 and 4 are tested. The tags for tables 19 and 20 contain a space and
    // must be written that way to be found.
    const Case cases[] = {
        {"TabSici1", "Tabella SICI(1) - dirigenti", 1,
         "Il sistema segnala la squadratura SQ9: per ciascuna macrocategoria di personale verifica se,", 335,
         4},
        {"TabSici2", "Tabella SICI(2) - non dirigenti", 3,
         "Il sistema segnala la squadratura SQ10: per ciascuna macrocategoria di personale", 310, 4},
        {"Tab2", "Tabella 2", 1,
         "Il sistema segnala L'incongruenza nel caso in cui a fronte di personale comunicato nella Tabella 2",
         174, 2},
        {"Tab1", "Tabella 1", 1,
         "I presenti al 31.12.2016, dell'ultima colonna,dovranno corrispondere per ogni "
         "qualifica/posizione/economica/profilo,",
         507, 5},
        {"Tab1", "Tabella 1", 3, " 1. La squadratura 1 nel caso in cui", 315, 5},
        {"Tab1", "Tabella 1", 4, " 2. La squadratura 2 nel caso in cui", 265, 5},
        {"Tab3", "Tabella 3", 1,
         "Da quest'anno deve essere rilevato anche il personale utilizzato a tempo pieno dalle unione dei "
         "comuni",
         302, 2},
        {"Tab4", "Tabella 4", 1, "I passaggi da rilevare sono quelli intervenuti dall'1.1.2016 al 31.12.2016",
         758, 2},
        {"Tab7", "Tabella 7", 1,
         "Il totale della tabella, per ciascuna qualifica/posizione economica/profilo, distinto per sesso,",
         418, 2},
        {"Tab8", "Tabella 8", 1,
         "Il totale della tabella, per ciascuna qualifica/posizione economica/profilo, distinto per sesso,",
         407, 2},
        {"Tab9", "Tabella 9", 1,
         "Il totale della tabella, per ciascuna qualifica/posizione economica/profilo, distinto per sesso,",
         418, 2},
        {"Tab12", "Tabella 12", 1, "Nella Tabella vanno rilevate", 1314, 2},
        {"Tab13", "Tabella 13", 1, "La Tabella 13 non prevede una colonna", 384, 2},
        {"Tab14", "Tabella 14", 1, "Il sistema segnala L'incongruenza", 174, 2},
        {"Tab15_1", "Tabella 15(1)", 1, "Gli importi devono essere espressi in euro,senza cifre decimali,",
         1126, 4},
        {"Tab15_2", "Tabella 15 (2)", 3,
         "Il sistema segnala la squadratura nel caso in cui l'importo indicato in", 350, 4},
        {"Tab 19", "Tabella 19", 1,
         "Con la compilazione della presente tabella, verrà effettuato in automatico un controllo "
         "(Squadratura 1 - "
         "SQ1) con la tabella 18:",
         329, 4},
        {"Tab 20", "Tabella 20", 1,
         "Con la compilazione della presente tabella, verrà effettuato in automatico un controllo "
         "(Squadratura 2 - "
         "SQ2) con la tabella 18:",
         295, 4},
    };
    for (const Case &c : cases) {
        // The line number is part of the trace because the tag alone would not tell the three Tab1
        // cases apart.
        SCOPED_TRACE(std::string(c.tag) + " line " + std::to_string(c.line));
        const tables::ChecksInfo info = systemChecksInfo(QString::fromUtf8(c.tag));
        EXPECT_EQ(info.title, QString::fromUtf8(c.title));
        // Must hold before the line is fetched by index; a shorter list would otherwise be read
        // past its end.
        ASSERT_EQ(info.lines.size(), c.lineCount);
        const QString &line = info.lines.at(c.line);
        EXPECT_TRUE(line.startsWith(QString::fromUtf8(c.start))) << line.toStdString();
        // The tolerance is a tenth of the expected length, in whole numbers: for 335 it is 33, so
        // 302 to 368 characters pass.
        EXPECT_NEAR(line.size(), c.length, c.length / 10) << "about as long as the text it stands for";
        // Each entry is shown as one line, so a line break inside it would upset both the display
        // and the line count.
        EXPECT_FALSE(line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n'))) << "one line each";
    }
    const QStringList report = systemChecksInfo(QStringLiteral("Tab 19")).lines;
    // The empty entry is deliberate: it separates the closing advice from the text above and
    // counts as one of the four lines.
    EXPECT_EQ(report.at(2), QString());
    EXPECT_EQ(report.at(3),
              QStringLiteral(" A tal proposito, si consiglia di stampare la tabella 18 prima di procedere "
                             "con la compilazione."));
    EXPECT_EQ(systemChecksInfo(QStringLiteral("TabSici2")).lines.first(),
              QStringLiteral("Tabella SICI(2) e SICI(2)"));
}
