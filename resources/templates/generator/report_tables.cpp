// The report tables of the "Relazione": Table 18 (forms of management, percentages),
// Table 19 (hours worked, the same services four rows lower) and Table 20 (products).

#include <functional>
#include <map>

#include "base/error.h"
#include "staff_sheet.h"
#include "table_builders.h"

namespace templates {

namespace {

/// A line of the services list: an area heading or a service.
struct ServiceRow
{
    int row;
    bool area;
    QString number; // area code or service number, three digits
    QString label;
};

std::vector<ServiceRow> services(const TemplateSources &src)
{
    const SourceTable t = src.table(QStringLiteral("relazione_servizi.csv"),
                                    {QStringLiteral("riga"), QStringLiteral("livello"),
                                     QStringLiteral("numero"), QStringLiteral("descrizione")});
    std::vector<ServiceRow> rows;
    int expected = 7;
    for (const SourceRow &row : t.rows()) {
        const ServiceRow s{row.number("riga"), row.text("livello") == u"A", row.text("numero"),
                           row.text("descrizione")};
        if (s.row != expected)
            row.fail(QStringLiteral("attesa la riga %1").arg(expected));
        if (!s.area && row.text("livello") != u"S")
            row.fail(QStringLiteral("livello: A (area) o S (servizio)"));
        if (s.number.size() != 3)
            row.fail(QStringLiteral("il numero ha tre cifre"));
        rows.push_back(s);
        ++expected;
    }
    if (expected != 71)
        throw base::Error(QStringLiteral("%1: i servizi occupano le righe 7-70").arg(t.path()));
    return rows;
}

/// The title lines of a report table: title, subtitle, and the entity heading (the
/// entity's name alone: report tables are not account tables).
void reportTitle(SheetBuilder &b, const TemplateSources &src, int headingLastCol = 0)
{
    const SheetLayout &l = b.layout();
    b.titleBlock(src.title(l.stem), src.subtitle(l.stem), 2);
    b.range(2, 1, 2, 1).wrap();
    b.rowHeight(2, 2, 26);
    b.entityHeading(headingLastCol);
}

/// The services of Tables 18 and 19 from `offset` rows below their place in Table 18:
/// area headings (their name in columns 2 to `areaEnd`(row)), service rows with their
/// number and name; `data` fills the data columns of a service row.
void serviceRows(SheetBuilder &b, const std::vector<ServiceRow> &rows, int offset,
                 const std::function<void(int row)> &data, const std::function<int(int row)> &areaEnd)
{
    for (const ServiceRow &s : rows) {
        const int r = s.row + offset;
        if (s.area) {
            b.text(r, 1, s.number, look::section());
            b.block(r, 2, r, areaEnd(r), s.label, look::section());
            continue;
        }
        b.text(r, 1, s.number, look::code());
        b.text(r, 2, s.label, look::label());
        data(r);
    }
}

} // namespace

void buildTabXX18(SheetBuilder &b, const TemplateSources &src)
{
    const SourceTable columns = src.table(QStringLiteral("tab18_colonne.csv"),
                                          {QStringLiteral("colonna"), QStringLiteral("intestazione")});
    const grid::Style h = look::heading();
    reportTitle(b, src);
    b.block(4, 1, 6, 1, QStringLiteral("N."), h);
    b.block(4, 2, 6, 2, QStringLiteral("SERVIZIO"), h);
    b.block(4, 3, 4, 17, QStringLiteral("FORMA DI GESTIONE (PERCENTUALE DEL SERVIZIO)"), h);
    int expected = 3;
    for (const SourceRow &row : columns.rows()) {
        const int c = row.number("colonna");
        if (c != expected++)
            row.fail(QStringLiteral("attesa la colonna %1").arg(expected - 1));
        b.text(5, c, row.text("intestazione"), h);
        b.text(6, c, QStringLiteral("%1").arg(c - 2, 2, 10, QLatin1Char('0')), h);
    }
    if (expected != 18)
        throw base::Error(QStringLiteral("%1: le colonne vanno dalla 3 alla 17").arg(columns.path()));
    b.block(4, 18, 6, 18, QStringLiteral("TOTALE DI RIGA"), h);
    b.rowHeight(5, 5, 64);

    // The heading line of the last area also carries the total of the column "ALTRO",
    // which the table window reads when the table is closed (the notes are then required).
    constexpr int ALTRO_TOTAL_ROW = 67;
    serviceRows(
        b, services(src), 0,
        [&b](int r) {
            b.inputs(r, 3, r, 17, PERCENT_FORMAT);
            b.formula(r, 18, sumRow(r, 3, 17), PERCENT_TOTAL_FORMAT);
        },
        [](int r) { return r == ALTRO_TOTAL_ROW ? 12 : 18; });
    grid::Style totalLabel = look::section();
    totalLabel.hAlign = grid::HAlign::Right;
    totalLabel.italic = true;
    b.block(ALTRO_TOTAL_ROW, 13, ALTRO_TOTAL_ROW, 16, QStringLiteral("TOTALE COLONNA ALTRO"), totalLabel);
    b.formula(ALTRO_TOTAL_ROW, 17, QStringLiteral("SUM(Q8:Q66,Q68:Q70)"), PERCENT_FORMAT);
    b.text(ALTRO_TOTAL_ROW, 18, QString(), look::section());

    b.block(72, 1, 72, 18, QStringLiteral("NOTE E CHIARIMENTI ALLA RELAZIONE (max 500 caratteri)"),
            look::section());
    b.block(73, 1, 73, 18,
            QStringLiteral("Da compilare quando è presente almeno un valore nella colonna ALTRO."),
            look::subtitle());
    for (int r = 74; r <= 77; ++r) {
        b.block(r, 1, r, 18, QString(), look::note());
        b.range(r, 1, r, 18).unlock().setNumberFormat(QStringLiteral("@"));
    }
    b.rowHeight(74, 77, 27);
    b.columnWidth(1, 1, 6);
    b.columnWidth(2, 2, 58);
    b.columnWidth(3, 18, 11);
}

void buildTabXX19(SheetBuilder &b, const TemplateSources &src)
{
    const SourceTable columns =
        src.table(QStringLiteral("tab19_colonne.csv"),
                  {QStringLiteral("colonna"), QStringLiteral("codice"), QStringLiteral("intestazione")});
    const grid::Style h = look::heading();
    reportTitle(b, src, 5);
    // The collective contract of the entity: chosen with the button "Codice Contratto",
    // which writes the code into (4, 7) and its description into (4, 8).
    grid::Style contractLabel = look::entity();
    contractLabel.hAlign = grid::HAlign::Right;
    b.text(4, 6, QStringLiteral("CONTRATTO:"), contractLabel);
    b.text(4, 7, QString(), look::code());
    b.block(4, 8, 4, 15, QString(), look::label());
    b.rowHeight(4, 4, 18);

    b.block(6, 1, 9, 1, QStringLiteral("N."), h);
    b.block(6, 2, 9, 2, QStringLiteral("SERVIZIO"), h);
    b.block(6, 3, 6, 15, QStringLiteral("ORE LAVORATE NELL'ANNO PER TIPOLOGIA DI PERSONALE"), h);
    int expected = 3;
    for (const SourceRow &row : columns.rows()) {
        const int c = row.number("colonna");
        if (c != expected++)
            row.fail(QStringLiteral("attesa la colonna %1").arg(expected - 1));
        b.block(7, c, 8, c, row.text("intestazione"), h);
        b.text(9, c, row.text("codice"), h);
    }
    if (expected != 16)
        throw base::Error(QStringLiteral("%1: le colonne vanno dalla 3 alla 15").arg(columns.path()));
    b.rowHeight(7, 8, 36);

    serviceRows(
        b, services(src), 4, [&b](int r) { b.inputs(r, 3, r, 15); }, [](int) { return 15; });
    b.block(76, 1, 76, 2, QStringLiteral("TOTALE ORE"), look::total());
    for (int c = 3; c <= 15; ++c)
        b.formula(76, c, sumColumn(c, 12, 74));
    b.columnWidth(1, 1, 6);
    b.columnWidth(2, 2, 58);
    // Wide enough for the longest word of the staff headings ("DETERMINATO").
    b.columnWidth(3, 15, 13);
}

void buildTabXX20(SheetBuilder &b, const TemplateSources &src)
{
    const SourceTable products =
        src.table(QStringLiteral("tab20_prodotti.csv"),
                  {QStringLiteral("riga"), QStringLiteral("livello"), QStringLiteral("servizio"),
                   QStringLiteral("prodotto"), QStringLiteral("descrizione"), QStringLiteral("unita")});
    // Every product belongs to a service of its area in Table 18.
    std::map<QString, QString> serviceNames; // "area/service" -> name
    QString area;
    for (const ServiceRow &s : services(src)) {
        if (s.area)
            area = s.number;
        else
            serviceNames[area + QLatin1Char('/') + s.number] = s.label;
    }

    const grid::Style h = look::heading();
    reportTitle(b, src);
    const char *const headings[] = {"SERVIZIO", "PRODOTTO", "N.", "UNITÀ DI MISURA", "QUANTITÀ"};
    for (int c = 1; c <= 5; ++c)
        b.block(5, c, 6, c, QString::fromUtf8(headings[c - 1]), h);

    int previous = 6;
    for (const SourceRow &row : products.rows()) {
        const int r = row.number("riga");
        if (r <= previous || r > 81)
            row.fail(QStringLiteral("le righe vanno in ordine crescente dalla 7 alla 81"));
        previous = r;
        if (row.text("livello") == u"A") {
            area = row.text("servizio");
            b.text(r, 1, area, look::section());
            b.block(r, 2, r, 5, row.text("descrizione"), look::section());
            continue;
        }
        if (row.text("livello") != u"P")
            row.fail(QStringLiteral("livello: A (area) o P (prodotto)"));
        const QString service = row.text("servizio");
        const auto name = serviceNames.find(area + QLatin1Char('/') + service);
        if (name == serviceNames.end())
            row.fail(QStringLiteral("il servizio %1 non esiste nell'area %2").arg(service, area));
        if (row.text("prodotto").size() != 3)
            row.fail(QStringLiteral("il numero del prodotto ha tre cifre"));
        b.text(r, 1, service, look::code());
        b.text(r, 2, name->second + QStringLiteral(": ") + row.text("descrizione"), look::label());
        b.text(r, 3, row.text("prodotto"), look::code());
        b.text(r, 4, row.text("unita"), look::code());
        b.inputs(r, 5, r, 5);
    }
    b.range(7, 2, 81, 2).wrap();
    b.block(83, 1, 83, 5,
            QStringLiteral("Indicare le quantità dei servizi che in Tabella 18 hanno una percentuale di "
                           "intervento in economia diretta."),
            look::subtitle());
    b.columnWidth(1, 1, 9);
    b.columnWidth(2, 2, 78);
    b.columnWidth(3, 3, 6);
    b.columnWidth(4, 4, 16);
    b.columnWidth(5, 5, 16);
}

} // namespace templates
