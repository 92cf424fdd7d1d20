// Table 14 (other labour costs), Table 15 (the funds for integrative bargaining, in two
// parts) and the reconciliation table.

#include <map>

#include "base/error.h"
#include "staff_sheet.h"
#include "table_builders.h"

namespace templates {

namespace {

// One spending item with its row in Table 14. The reconciliation table uses the same items, two
// rows lower.
struct Tab14Item
{
    int row;
    QString code;
    QString label;
};

// Reads the 26 items and insists on rows 9 to 34 without gaps, because the builders rely on fixed
// positions: the total of Table 14 splits the items after row 31, and the flag cell sits in row
// 27.
std::vector<Tab14Item> tab14Items(const TemplateSources &src)
{
    const SourceTable t =
        src.table(QStringLiteral("tab14_voci.csv"),
                  {QStringLiteral("riga"), QStringLiteral("codice"), QStringLiteral("voce")});
    std::vector<Tab14Item> items;
    int expected = 9;
    for (const SourceRow &row : t.rows()) {
        const Tab14Item item{row.number("riga"), row.text("codice"), row.text("voce")};
        if (item.row != expected)
            row.fail(QStringLiteral("attesa la riga %1").arg(expected));
        if (item.code.size() != 4)
            row.fail(QStringLiteral("il codice ha quattro caratteri"));
        items.push_back(item);
        ++expected;
    }
    // Catches both a short file and a long one: a further item in row 35 passes the check in the
    // loop but leaves the counter at 36.
    if (expected != 35)
        throw base::Error(QStringLiteral("%1: le voci occupano le righe 9-34").arg(t.path()));
    return items;
}

/// Rows of a notes block of Table 14: a heading, a hint and four lines of free text.
void tab14Notes(SheetBuilder &b, int headingRow, const QString &heading, const QString &hint)
{
    b.block(headingRow, 1, headingRow, 4, heading, look::section());
    b.block(headingRow + 1, 1, headingRow + 1, 4, hint, look::subtitle());
    // With the heading in row 36 the hint is in row 37 and the free lines are rows 38 to 41. They
    // are unlocked for typing, and the "@" format keeps what is typed as text.
    for (int r = headingRow + 2; r < headingRow + 6; ++r) {
        b.block(r, 1, r, 4, QString(), look::note());
        b.range(r, 1, r, 4).unlock().setNumberFormat(QStringLiteral("@"));
    }
    b.rowHeight(headingRow + 2, headingRow + 5, 27);
}

} // namespace

void buildTab14(SheetBuilder &b, const TemplateSources &src)
{
    const grid::Style h = look::heading();
    accountTitle(b, src);
    b.block(6, 1, 8, 1, QStringLiteral("VOCE DI SPESA"), h);
    b.block(6, 2, 8, 2, QStringLiteral("CODICE"), h);
    b.block(6, 3, 8, 3, QStringLiteral("IMPORTO"), h);
    b.block(
        6, 4, 8, 4,
        QStringLiteral("SOLO PER LA VOCE P061: IRAP DETERMINATA CON IL METODO COMMERCIALE (TRUE / FALSE)"),
        h);
    b.rowHeight(6, 8, 16);

    for (const Tab14Item &item : tab14Items(src)) {
        b.text(item.row, 1, item.label, look::label());
        b.text(item.row, 2, item.code, look::code());
        b.inputs(item.row, 3, item.row, 3);
        // Column 4 is greyed and locked for every item first; the flag cell in row 27 is opened
        // afterwards, so this loop has to run before it.
        b.range(item.row, 4, item.row, 4).setStyle(look::blocked()).lock();
    }
    // The IRAP flag: the checks compare the contribution and IRAP rates only when it is
    // "FALSE", and the D14 record carries "S" when it is "TRUE".
    b.inputs(27, 4, 27, 4, QString());
    // inputs applies the whole input look, so the centring has to follow it.
    b.range(27, 4, 27, 4).align(grid::HAlign::Center, grid::VAlign::Center);
    b.block(35, 1, 35, 2, QStringLiteral("TOTALE (AL NETTO DEI RIMBORSI RICEVUTI)"), look::total());
    // Refunds in rows 32 to 34 are entered as positive amounts and subtracted here: 1000 in rows 9
    // to 31 and 150 in refunds give 850.
    b.formula(35, 3, QStringLiteral("%1-%2").arg(sumColumn(3, 9, 31), sumColumn(3, 32, 34)));
    b.range(35, 4, 35, 4).setStyle(look::blocked());

    // The two notes blocks take rows 36 to 41 and 43 to 48, leaving row 42 empty between them.
    tab14Notes(
        b, 36, QStringLiteral("NOTE: Elenco Istituzioni ed importi dei rimborsi effettuati"),
        QStringLiteral("Da valorizzare se è stato valorizzata almeno una tra le seguenti voci: \"P071\", "
                       "\"P072\", \"P074\""));
    tab14Notes(
        b, 43, QStringLiteral("NOTE: Elenco Istituzioni ed importi dei rimborsi ricevuti"),
        QStringLiteral("Da valorizzare se è stato valorizzata almeno una tra le seguenti voci: \"P090\", "
                       "\"P095\", \"P096\", \"P098\", \"P099\""));

    b.columnWidth(1, 1, 70);
    b.columnWidth(2, 2, 9);
    b.columnWidth(3, 3, 16);
    b.columnWidth(4, 4, 24);
}

namespace {

/// One line of a part of Table 15.
struct FundRow
{
    // Item rows take an amount, Subtotal adds up the items since the last Heading, and Total adds
    // up the items of the whole side listed above it.
    enum class Kind { Heading, Item, Subtotal, Total };
    int row;
    Kind kind;
    // Four characters for an item; the other kinds may leave it empty.
    QString code;
    // True just for "-" in the sign column; anything else, an empty field included, counts as
    // plus. It affects the formulas, not the amount typed by the user.
    bool minus;
    QString label;
};

/// Builds one part of Table 15: the resources in columns 1 to 3, the uses in columns 5
/// to 7 (labels, codes, amounts), from the rows file.
void buildFund(SheetBuilder &b, const TemplateSources &src, const QString &rowsFile)
{
    const SourceTable t = src.table(rowsFile, {QStringLiteral("lato"), QStringLiteral("riga"),
                                               QStringLiteral("tipo"), QStringLiteral("codice"),
                                               QStringLiteral("segno"), QStringLiteral("descrizione")});
    std::map<int, std::vector<FundRow>> sides; // first column of the side -> rows
    for (const SourceRow &row : t.rows()) {
        const QString side = row.text("lato");
        if (side != u"R" && side != u"U")
            row.fail(QStringLiteral("lato: R (risorse) o U (utilizzi)"));
        const QString kind = row.text("tipo");
        // The kind starts as Item, so the chain below needs no branch that sets it for "voce"; it
        // only rejects unknown words.
        FundRow f{row.number("riga"), FundRow::Kind::Item, row.text("codice"), row.text("segno") == u"-",
                  row.text("descrizione")};
        if (kind == u"titolo")
            f.kind = FundRow::Kind::Heading;
        else if (kind == u"subtotale")
            f.kind = FundRow::Kind::Subtotal;
        else if (kind == u"totale")
            f.kind = FundRow::Kind::Total;
        else if (kind != u"voce")
            row.fail(QStringLiteral("tipo: titolo, voce, subtotale o totale"));
        if ((f.kind == FundRow::Kind::Item && f.code.size() != 4) ||
            (!f.code.isEmpty() && f.code.size() != 4))
            row.fail(QStringLiteral("il codice ha quattro caratteri"));
        // Rows are kept per side, so resources and uses may alternate in the file and share row
        // numbers. Within one side the numbers must strictly increase, which also rules out
        // duplicates.
        std::vector<FundRow> &rows = sides[side == u"R" ? 1 : 5];
        if (!rows.empty() && rows.back().row >= f.row)
            row.fail(QStringLiteral("le righe di un lato vanno in ordine crescente"));
        rows.push_back(f);
    }

    const grid::Style h = look::heading();
    const int top = b.layout().frozenFirstRow;
    // Last heading row: a first frozen row of 6 with 5 frozen rows gives 10. The headings need at
    // least three frozen rows, since the column names start at top + 2; with fewer, the range
    // check throws.
    const int bottom = top + b.layout().frozenRowCount - 1;
    // Both sides begin their grey area at the first resources row, so they line up.
    const int firstData = sides[1].front().row;
    for (const auto &[col, rows] : sides) {
        b.block(top, col, top + 1, col + 2,
                col == 1 ? QStringLiteral("RISORSE DEL FONDO") : QStringLiteral("DESTINAZIONI DEL FONDO"), h);
        b.block(top + 2, col, bottom, col, QStringLiteral("VOCE"), h);
        b.block(top + 2, col + 1, bottom, col + 1, QStringLiteral("CODICE"), h);
        b.block(top + 2, col + 2, bottom, col + 2, QStringLiteral("IMPORTO"), h);

        // Rows of the side that carry nothing are greyed out, up to its last item; below
        // it the side stays blank until its total.
        int lastItem = firstData;
        for (const FundRow &f : rows) {
            if (f.kind != FundRow::Kind::Total)
                lastItem = f.row;
        }
        // Greying comes before the rows are written, because their own looks then replace it. If a
        // side has rows 11, 12 and 14 and its total in row 20, row 13 stays grey and rows 15 to 19
        // stay blank.
        for (int r = firstData; r <= lastItem; ++r)
            b.range(r, col, r, col + 2).setStyle(look::blocked());

        // Cell references for the formulas: plus and minus gather the whole side, the two section
        // lists just the items since the last heading.
        QStringList plus;
        QStringList minus;
        QStringList sectionPlus;
        QStringList sectionMinus;
        // Plus cells a and b with minus cell c give SUM(a,b)-SUM(c). Without plus cells the
        // formula starts from 0, so it stays valid when a section has only deductions or no items.
        auto signedSum = [](const QStringList &p, const QStringList &m) {
            QString f =
                p.isEmpty() ? QStringLiteral("0") : QStringLiteral("SUM(%1)").arg(p.join(QLatin1Char(',')));
            if (!m.isEmpty())
                f += QStringLiteral("-SUM(%1)").arg(m.join(QLatin1Char(',')));
            return f;
        };
        for (const FundRow &f : rows) {
            const QString amount = ref(f.row, col + 2);
            switch (f.kind) {
            case FundRow::Kind::Heading:
                b.block(f.row, col, f.row, col + 2, f.label, look::section());
                // Starts a new section for the next subtotal; the lists of the whole side keep
                // growing.
                sectionPlus.clear();
                sectionMinus.clear();
                break;
            case FundRow::Kind::Item:
                b.text(f.row, col, f.label, look::label());
                b.text(f.row, col + 1, f.code, look::code());
                b.inputs(f.row, col + 2, f.row, col + 2);
                (f.minus ? minus : plus) << amount;
                (f.minus ? sectionMinus : sectionPlus) << amount;
                break;
            case FundRow::Kind::Subtotal:
                b.text(f.row, col, f.label, look::total());
                b.text(f.row, col + 1, QString(), look::total());
                // The section lists are not cleared here, so a second subtotal under the same
                // heading would include the earlier items again.
                b.formula(f.row, col + 2, signedSum(sectionPlus, sectionMinus));
                break;
            case FundRow::Kind::Total:
                b.text(f.row, col, f.label, look::total());
                b.text(f.row, col + 1, f.code, look::total());
                b.range(f.row, col + 1, f.row, col + 1).align(grid::HAlign::Center, grid::VAlign::Center);
                // Adds the items themselves and not the subtotals, so nothing counts twice. Items
                // 100, 50 and a deduction of 20 give a subtotal of 130; a second section with 40
                // brings the total to 170.
                b.formula(f.row, col + 2, signedSum(plus, minus));
                break;
            }
        }
        b.columnWidth(col, col, 64);
        b.columnWidth(col + 1, col + 1, 8);
        b.columnWidth(col + 2, col + 2, 14);
    }
    b.rowHeight(top, bottom, 14);
    // Narrow gap between the resources in columns 1 to 3 and the uses in columns 5 to 7.
    b.columnWidth(4, 4, 2);
}

} // namespace

// Both parts of Table 15 are drawn by buildFund; they differ in the rows file named here and in
// the layout the builder already holds.
void buildTab15_1(SheetBuilder &b, const TemplateSources &src)
{
    accountTitle(b, src);
    buildFund(b, src, QStringLiteral("tab15_1_righe.csv"));
}

void buildTab15_2(SheetBuilder &b, const TemplateSources &src)
{
    accountTitle(b, src);
    buildFund(b, src, QStringLiteral("tab15_2_righe.csv"));
}

// Collects the row texts from two sources, the fixed rows file and the items of Table 14, checks
// that rows 9 to 35 are complete, and only then writes them.
void buildTabRiconciliazione(SheetBuilder &b, const TemplateSources &src)
{
    const grid::Style h = look::heading();
    accountTitle(b, src);
    b.block(6, 1, 8, 1, QStringLiteral("VOCE"), h);
    b.block(6, 2, 8, 2, QStringLiteral("DATI CONTO ANNUALE (TABELLE 12, 13 E 14)"), h);
    b.block(6, 3, 8, 3, QStringLiteral("IMPORTO BILANCIO"), h);
    b.block(6, 4, 8, 4, QStringLiteral("NOTE"), h);
    b.block(6, 5, 8, 5, QStringLiteral("DATI SIOPE"), h);
    b.rowHeight(6, 8, 14);

    std::map<int, QString> labels;
    const SourceTable fixed = src.table(QStringLiteral("riconciliazione_righe.csv"),
                                        {QStringLiteral("riga"), QStringLiteral("descrizione")});
    for (const SourceRow &row : fixed.rows())
        labels[row.number("riga")] = row.text("descrizione");
    // Rows 12 to 31 receive the amounts of rows 10 to 29 of Table 14; their texts begin
    // with the item codes that the D39 records carry.
    for (const Tab14Item &item : tab14Items(src)) {
        // The item in row 10 lands in row 12 and the one in row 29 in row 31. Items that fall
        // outside, such as row 9 moving to 11, are skipped, so those rows need a text from the
        // fixed file. Where both sources name a row, the item wins because it is stored later.
        const int r = item.row + 2;
        if (r >= 12 && r <= 31)
            labels[r] = item.code + QStringLiteral(" - ") + item.label;
    }
    for (int r = 9; r <= 35; ++r) {
        // Without this check the map lookup below would quietly insert an empty text for a missing
        // row.
        if (!labels.count(r))
            throw base::Error(QStringLiteral("%1: manca la riga %2").arg(fixed.path()).arg(r));
    }

    for (int r = 9; r <= 35; ++r) {
        const bool total = r == 33 || r == 35;
        b.text(r, 1, labels[r], total ? look::total() : look::label());
        if (total) {
            for (int c : {2, 3, 5}) {
                // Row 33 sums rows 9 to 32, and row 35 is row 33 less row 34: a sum of 500 with
                // 120 in row 34 gives 380. Row 34 itself is an ordinary input row.
                b.formula(r, c,
                          r == 33 ? sumColumn(c, 9, 32)
                                  : QStringLiteral("%1-%2").arg(ref(33, c), ref(34, c)));
            }
            b.range(r, 4, r, 4).setStyle(look::blocked());
            continue;
        }
        // Column 2 is written by the table window when Tables 12, 13 and 14 are saved.
        b.range(r, 2, r, 2).setStyle(look::label()).setNumberFormat(WHOLE_FORMAT);
        // Rows 9 and 10 carry a value in column 2 only; budget amount, note and SIOPE columns are
        // greyed out.
        if (r <= 10) {
            b.range(r, 3, r, 5).setStyle(look::blocked());
            continue;
        }
        b.inputs(r, 3, r, 3);
        b.inputs(r, 5, r, 5);
        b.range(r, 4, r, 4).setStyle(look::note()).setNumberFormat(QStringLiteral("@")).unlock();
    }
    b.block(36, 1, 36, 5,
            QStringLiteral(
                "Per ogni riga con IMPORTO BILANCIO o DATI SIOPE maggiore di zero compilare il campo NOTE."),
            look::subtitle());
    b.columnWidth(1, 1, 70);
    b.columnWidth(2, 3, 16);
    b.columnWidth(4, 4, 44);
    b.columnWidth(5, 5, 16);
}

} // namespace templates
