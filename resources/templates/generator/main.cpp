// Builds the table templates of the program folder from their readable sources:
//   make_templates SOURCES_FOLDER OUTPUT_FOLDER
// writes one workbook (<stem>.vts) per table into OUTPUT_FOLDER. The same sources give
// the same bytes.

#include <QDir>
#include <cstdio>

#include "base/error.h"
#include "table_builders.h"

namespace {

using Builder = void (*)(templates::SheetBuilder &, const templates::TemplateSources &);

struct Template
{
    const char *stem;
    Builder build;
};

const Template TEMPLATES[] = {
    {"TabSici1", templates::buildTabSici1}, {"TabSici2", templates::buildTabSici2},
    {"Tab1", templates::buildTab1},         {"Tab2", templates::buildTab2},
    {"Tab2A", templates::buildTab2A},       {"Tab3", templates::buildTab3},
    {"Tab4", templates::buildTab4},         {"Tab5", templates::buildTab5},
    {"Tab6", templates::buildTab6},         {"Tab7", templates::buildTab7},
    {"Tab8", templates::buildTab8},         {"Tab9", templates::buildTab9},
    {"Tab10", templates::buildTab10},       {"Tab11", templates::buildTab11},
    {"Tab12", templates::buildTab12},       {"Tab13", templates::buildTab13},
    {"Tab14", templates::buildTab14},       {"Tab15_1", templates::buildTab15_1},
    {"Tab15_2", templates::buildTab15_2},   {"TabRiconciliazione", templates::buildTabRiconciliazione},
    {"TabXX18", templates::buildTabXX18},   {"TabXX19", templates::buildTabXX19},
    {"TabXX20", templates::buildTabXX20},
};

/// Table 10 is only for regions: the catalogue refuses to open it and gives it no
/// layout, but it is shipped so that "Ripristina Tabelle Corrotte" can restore it. It
/// is laid out like the other staff tables.
templates::SheetLayout tab10Layout()
{
    templates::SheetLayout l;
    l.stem = QStringLiteral("Tab10");
    l.frozenFirstRow = 6;
    l.frozenRowCount = 5;
    l.frozenFirstCol = 1;
    l.frozenColCount = 2;
    l.lastRow = 58;
    l.lastCol = 46;
    l.heading = {2, 8};
    l.opening = {11, 3};
    return l;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fputs("usage: make_templates SOURCES_FOLDER OUTPUT_FOLDER\n", stderr);
        return 2;
    }
    const QString sources = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);
    try {
        if (!QDir().mkpath(output))
            throw base::Error(QStringLiteral("Impossibile creare la cartella ") + output);
        const templates::TemplateSources src(sources);
        for (const Template &t : TEMPLATES) {
            const QString stem = QString::fromLatin1(t.stem);
            templates::SheetBuilder builder(stem == u"Tab10" ? tab10Layout()
                                                             : templates::SheetLayout::fromCatalogue(stem));
            t.build(builder, src);
            builder.save(output);
        }
    } catch (const base::Error &e) {
        std::fprintf(stderr, "make_templates: %s\n", e.userText().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
