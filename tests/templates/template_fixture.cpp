/*
 * Finds and loads the template workbooks for the tests and supplies the reference lists they walk.
 * Each load call builds a separate workbook, while shipped keeps one per stem in a static map, so
 * asking again for a stem does not read the file again. The category list is parsed from a
 * semicolon-separated file on first use.
 */
#include "template_fixture.h"

#include <QDir>
#include <QFile>
#include <map>

#include <gtest/gtest.h>

namespace templatetest {

QString shippedPath(const QString &stem)
{
    return QDir(QStringLiteral(CA_TEST_PROGRAM_DIR)).filePath(stem + QStringLiteral(".vts"));
}

std::unique_ptr<grid::Workbook> load(const QString &stem)
{
    auto wb = std::make_unique<grid::Workbook>();
    wb->ReadWorkbook(shippedPath(stem));
    return wb;
}

const grid::Workbook &shipped(const QString &stem)
{
    // The map owns the workbooks through pointers, so a reference handed out earlier stays valid
    // when later stems are added.
    static std::map<QString, std::unique_ptr<grid::Workbook>> cache;
    auto it = cache.find(stem);
    if (it == cache.end())
        it = cache.emplace(stem, load(stem)).first;
    return *it->second;
}

const std::vector<QString> &allStems()
{
    static const std::vector<QString> stems = [] {
        std::vector<QString> v;
        for (const char *s : {"TabSici1", "TabSici2", "Tab1",    "Tab2",    "Tab2A",
                              "Tab3",     "Tab4",     "Tab5",    "Tab6",    "Tab7",
                              "Tab8",     "Tab9",     "Tab10",   "Tab11",   "Tab12",
                              "Tab13",    "Tab14",    "Tab15_1", "Tab15_2", "TabRiconciliazione",
                              "TabXX18",  "TabXX19",  "TabXX20"})
            v.push_back(QString::fromLatin1(s));
        return v;
    }();
    return stems;
}

const std::vector<Category> &sourceCategories()
{
    static const std::vector<Category> categories = [] {
        std::vector<Category> v;
        QFile file(QStringLiteral(CA_TEMPLATE_DATA_DIR "/qualifiche.csv"));
        // A file that cannot be opened gives an empty list, and the static keeps it empty for the
        // rest of the run.
        if (!file.open(QIODevice::ReadOnly))
            return v;
        bool header = true;
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            // Blank and # lines go before the header test, so the header may follow leading
            // remarks.
            if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            if (header) {
                header = false;
                continue;
            }
            const QStringList f = line.split(QLatin1Char(';'));
            // value() yields an empty string for a missing field, so a short line still makes a
            // category.
            v.push_back({f.value(0), f.value(1), f.value(2)});
        }
        return v;
    }();
    return categories;
}

const std::vector<StaffTable> &staffTables()
{
    static const std::vector<StaffTable> tables = {
        {"Tab1", 11}, {"Tab3", 11}, {"Tab4", 11},  {"Tab5", 12},  {"Tab6", 12},  {"Tab7", 11},
        {"Tab8", 11}, {"Tab9", 10}, {"Tab10", 11}, {"Tab11", 12}, {"Tab12", 11}, {"Tab13", 11},
    };
    return tables;
}

QString at(const QString &stem, int row, int col)
{
    return QStringLiteral("%1 (%2, %3)").arg(stem).arg(row).arg(col);
}

} // namespace templatetest
