// Tables 2 and 2A: staff with flexible contracts, by group of categories.

#include "base/error.h"
#include "staff_sheet.h"
#include "table_builders.h"

namespace templates {

// Fills the sheets of two staff tables from CSV sources: one source gives the column blocks, the
// other the categories, and fixed texts, input cells and totals are added around them. The first
// table places its categories one after another and insists on an exact count, because its totals
// row and note sit at fixed rows. The second takes each row's position from the source, so section
// headings can stand between categories, and its totals add up just the category rows.
void buildTab2(SheetBuilder &b, const TemplateSources &src)
{
    const std::vector<ColumnBlock> blocks = src.columns(QStringLiteral("tab02_colonne.csv"));
    const SourceTable rows = src.table(QStringLiteral("tab02_righe.csv"),
                                       {QStringLiteral("codice"), QStringLiteral("descrizione")});
    const int first = 11;
    const int last = first + static_cast<int>(rows.rows().size()) - 1;
    // Checked before anything is put on the sheet: 8 source rows give 11 + 8 - 1 = 18, just above
    // the totals in row 19. Another count would leave a gap or run into the totals, so changing it
    // means moving the rows below as well.
    if (last != 18)
        throw base::Error(QStringLiteral("%1: le righe devono essere 8 (righe 11-18)").arg(rows.path()));

    accountTitle(b, src);
    columnHeadings(b, 6, 10, blocks, false, QStringLiteral("CATEGORIA DI PERSONALE"));
    b.rowHeight(7, 9, 20);
    int r = first;
    for (const SourceRow &row : rows.rows()) {
        if (row.text("codice").size() != 2)
            row.fail(QStringLiteral("il codice ha due caratteri"));
        b.text(r, 1, row.text("descrizione"), look::label());
        b.text(r, 2, row.text("codice"), look::code());
        ++r;
    }
    // One decimal format serves inputs and totals, since annual units are fractions: 6 months / 12
    // = 0.50.
    b.inputs(first, 3, last, 16, DECIMAL_FORMAT);
    totalsRow(b, 19, first, last, 3, 16, DECIMAL_FORMAT);
    b.block(21, 1, 21, 16,
            QStringLiteral("Unità annue: somma dei mesi lavorati da ciascun dipendente divisa per 12 "
                           "(per esempio, un dipendente per 6 mesi = 0,50)."),
            look::subtitle());
    staffWidths(b, 16);
}

void buildTab2A(SheetBuilder &b, const TemplateSources &src)
{
    const std::vector<ColumnBlock> blocks = src.columns(QStringLiteral("tab02a_colonne.csv"));
    const SourceTable rows =
        src.table(QStringLiteral("tab02a_righe.csv"),
                  {QStringLiteral("riga"), QStringLiteral("codice"), QStringLiteral("descrizione")});
    const grid::Style h = look::heading();

    b.titleBlock(src.title(QStringLiteral("Tab2A")), QString(), 1);
    // Rows 2 and 3 stay in view: the headings of the columns.
    b.block(2, 1, 3, 1, QStringLiteral("CATEGORIA DI PERSONALE"), h);
    b.block(2, 2, 3, 2, QStringLiteral("CODICE"), h);
    // Each block is a pair of columns, men in the first and women in the last, under one merged
    // heading. The pairs from the source have to match columns 3 to 10, which are fixed below for
    // inputs and totals.
    for (const ColumnBlock &c : blocks) {
        b.block(2, c.first, 2, c.last, c.group + QStringLiteral(" - ") + c.label, h);
        b.text(3, c.first, QStringLiteral("UOMINI"), h);
        b.text(3, c.last, QStringLiteral("DONNE"), h);
    }
    b.rowHeight(2, 2, 66);
    b.entityHeading(2);
    b.block(4, 3, 4, 10, src.subtitle(QStringLiteral("Tab2A")), look::subtitle());
    b.block(6, 1, 6, 10,
            QStringLiteral(
                "La tabella è obbligatoria per le istituzioni che al 31.12.2012 avevano personale a tempo "
                "determinato e/o con contratto di collaborazione coordinata e continuativa."),
            look::subtitle());
    // The year here goes through withYears, while the 2012 date in row 6 is part of the rule's
    // text and stays as it is.
    b.block(
        7, 1, 7, 10,
        withYears(QStringLiteral("Indicare le unità in servizio al 31.12.{ANNO} per ciascuna categoria.")),
        look::subtitle());

    b.rowHeight(8, 12, 4); // spacing only: the rows above the first category are empty
    QStringList dataRows;
    for (const SourceRow &row : rows.rows()) {
        const int r = row.number("riga");
        // Row 22 holds the totals, so 21 is the last row a source line may use.
        if (r < 8 || r > 21)
            row.fail(QStringLiteral("le righe vanno dalla 8 alla 21"));
        const QString code = row.text("codice");
        // An empty code marks a section heading: it spans the table, gets no input cells and stays
        // out of the totals.
        if (code.isEmpty()) {
            b.block(r, 1, r, 10, row.text("descrizione"), look::section());
            continue;
        }
        if (code.size() != 2)
            row.fail(QStringLiteral("il codice ha due caratteri"));
        b.text(r, 1, row.text("descrizione"), look::label());
        b.text(r, 2, code, look::code());
        b.inputs(r, 3, r, 10);
        dataRows << QString::number(r);
    }
    b.block(22, 1, 22, 2, QStringLiteral("TOTALE"), look::total());
    for (int c = 3; c <= 10; ++c) {
        QStringList cells;
        // Lists the cells singly instead of as one range, so heading rows are left out. With
        // categories in rows 14, 15 and 17, the total of column 3 sums column 3 of those three
        // rows.
        for (const QString &r : dataRows)
            cells << ref(r.toInt(), c);
        b.formula(22, c, QStringLiteral("SUM(%1)").arg(cells.join(QLatin1Char(','))));
    }
    staffWidths(b, 10, 13);
}

} // namespace templates
