// The contract-information tables SICI(1) and SICI(2): one questionnaire item a row
// (code in column 2, answer kind in column 3, question in column 4, answer in column 5)
// and two blocks of notes in column 4.

#include <algorithm>
#include <utility>

#include "base/error.h"
#include "staff_sheet.h"
#include "table_builders.h"

namespace templates {

namespace {

constexpr int NOTE_LINES = 6;

struct AnswerKind
{
    const char *tag;
    const char *format; // number format of the answer cell
    const char *hint;
};

const AnswerKind ANSWER_KINDS[] = {
    {"INT", "#,##0", "numero intero"},
    {"FLAG", "", "S oppure N"},
    {"DATE", "dd/mm/yyyy", "data gg/mm/aaaa"},
    {"PERC", "0.00", "percentuale con due decimali"},
};

// About how many characters of the label font a wrapped line holds in the question
// column and in the format column.
constexpr int QUESTION_CHARS_PER_LINE = 92;
constexpr int HINT_CHARS_PER_LINE = 17;

/// The height in points of a row whose cells wrap these texts at these line lengths.
double rowHeightFor(std::initializer_list<std::pair<QString, int>> texts)
{
    qsizetype lines = 1;
    for (const auto &[text, perLine] : texts)
        lines = std::max(lines, (text.size() + perLine - 1) / perLine);
    return std::max(22.0, 13.0 * static_cast<double>(lines) + 4.0);
}

const AnswerKind *answerKind(const QString &tag)
{
    for (const AnswerKind &k : ANSWER_KINDS) {
        if (tag == QLatin1String(k.tag))
            return &k;
    }
    return nullptr;
}

void buildContractTable(SheetBuilder &b, const TemplateSources &src, const QString &rowsFile)
{
    const SourceTable t = src.table(rowsFile, {QStringLiteral("riga"), QStringLiteral("tipo"),
                                               QStringLiteral("codice"), QStringLiteral("testo")});
    const SheetLayout &l = b.layout();
    const grid::Style h = look::heading();

    b.titleBlock(src.title(l.stem), src.subtitle(l.stem), 3);
    b.text(2, 1, QStringLiteral("ENTE:"), look::entity());
    b.range(2, 1, 2, 1).align(grid::HAlign::Right, grid::VAlign::Center);
    b.entityHeading();
    b.block(4, 1, 4, l.lastCol,
            QStringLiteral(
                "Scrivere le risposte nella colonna RISPOSTA, nel formato indicato per ciascuna domanda; "
                "le note si scrivono con un clic sulle righe di nota."),
            look::subtitle());
    const char *const headings[] = {"N.", "CODICE", "TIPO", "DOMANDA", "RISPOSTA", "FORMATO DELLA RISPOSTA"};
    for (int c = 1; c <= 6; ++c)
        b.block(6, c, 8, c, QString::fromUtf8(headings[c - 1]), h);

    int previous = 8;
    int number = 0;
    for (const SourceRow &row : t.rows()) {
        const int r = row.number("riga");
        if (r <= previous || r > l.lastRow)
            row.fail(QStringLiteral("le righe vanno in ordine crescente, dopo la riga %1").arg(previous));
        const QString kind = row.text("tipo");
        const QString code = row.text("codice");
        const QString text = row.text("testo");
        if (kind == u"SEZIONE") {
            b.block(r, 1, r, l.lastCol, code + QStringLiteral(" - ") + text, look::section());
            b.rowHeight(r, r, 18);
        } else if (kind == u"DESCR") {
            b.block(r, 1, r, l.lastCol, text, look::subtitle());
        } else if (kind == u"NOTE") {
            if (code.size() != 6)
                row.fail(QStringLiteral("il codice ha sei caratteri"));
            b.text(r, 2, code, look::code());
            b.text(r, 3, QStringLiteral("NOTE"), look::code());
            b.block(r, 4, r, l.lastCol, text, look::label());
            b.range(r, 4, r, 4).wrap();
            b.rowHeight(r, r, 26);
            for (int line = r + 1; line <= r + NOTE_LINES; ++line) {
                b.block(line, 4, line, l.lastCol, QString(), look::note());
                b.range(line, 4, line, l.lastCol).unlock().setNumberFormat(QStringLiteral("@"));
            }
            // Each note line holds 250 characters: three lines of the note's width.
            b.rowHeight(r + 1, r + NOTE_LINES, 40);
            previous = r + NOTE_LINES;
            continue;
        } else {
            const AnswerKind *k = answerKind(kind);
            if (!k)
                row.fail(QStringLiteral("tipo: SEZIONE, DESCR, NOTE, INT, FLAG, DATE o PERC"));
            if (code.size() != 6)
                row.fail(QStringLiteral("il codice ha sei caratteri"));
            b.text(r, 1, QString::number(++number), look::code());
            b.text(r, 2, code, look::code());
            b.text(r, 3, kind, look::code());
            b.text(r, 4, text, look::label());
            b.range(r, 4, r, 4).wrap();
            b.inputs(r, 5, r, 5, QString::fromLatin1(k->format));
            b.range(r, 5, r, 5).align(grid::HAlign::Center, grid::VAlign::Center);
            b.text(r, 6, QString::fromUtf8(k->hint), look::label());
            b.range(r, 6, r, 6).italic().wrap();
            // Tall enough for every line the question or its format needs once wrapped.
            b.rowHeight(r, r,
                        rowHeightFor({{text, QUESTION_CHARS_PER_LINE},
                                      {QString::fromUtf8(k->hint), HINT_CHARS_PER_LINE}}));
        }
        previous = r;
    }
    // Wide enough for the "ENTE:" label, which is right-aligned against the entity's name.
    b.columnWidth(1, 1, 7);
    b.columnWidth(2, 2, 9);
    b.columnWidth(3, 3, 6);
    b.columnWidth(4, 4, 78);
    b.columnWidth(5, 5, 16);
    b.columnWidth(6, 6, 16);
}

} // namespace

void buildTabSici1(SheetBuilder &b, const TemplateSources &src)
{
    buildContractTable(b, src, QStringLiteral("sici1_righe.csv"));
}

void buildTabSici2(SheetBuilder &b, const TemplateSources &src)
{
    buildContractTable(b, src, QStringLiteral("sici2_righe.csv"));
}

} // namespace templates
