// Writes the two reference sheets of the circulars that the information panel opens.
// Each sheet names the circular (number, date, subject as far as it is known here) and
// tells where the official text is published; it does not reproduce the circular.
// Usage: ca_make_circulars OUTPUT_FOLDER

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextStream>

namespace {

// Lays out one A4 page of PDF for each entry of a fixed list of circulars and saves it in the
// folder given on the command line. The entry point creates the folder, then hands the entries one
// by one to the page writer, which stacks centred, left-aligned and justified text downwards and
// pins a footer to the bottom. The run stops at the first sheet that fails, so sheets already
// written stay in the folder. Exit code 2 means wrong arguments and 1 a folder or file that could
// not be written.
struct Circular
{
    QString fileName;
    QString number;
    QString date;
    QString subject; // the circular's own title when it is known, else what it concerns
    // Picks the heading above the subject: "Oggetto" when true, as for n. 14, and "Argomento" when
    // false, as for n. 19.
    bool subjectIsTitle;
};

const QString PUBLISHER = QStringLiteral("Ministero dell'Economia e delle Finanze\n"
                                         "Dipartimento della Ragioneria Generale dello Stato");

// Only the number and date vary. The year 2017 of the collection is fixed text, so a circular of
// another year needs this wording changed too.
QString whereToRead(const Circular& c)
{
    return QStringLiteral(
               "Questo foglio accompagna il programma Conto Annuale 2016 e non riproduce la circolare. "
               "Il testo ufficiale della circolare n. ") +
           c.number + QStringLiteral(" del ") + c.date +
           QStringLiteral(", con le istruzioni e gli eventuali allegati, è pubblicato sul sito internet della "
                          "Ragioneria Generale dello Stato, www.rgs.mef.gov.it, nella raccolta delle circolari "
                          "dell'anno 2017 e nelle pagine dedicate al Conto annuale.\n\n"
                          "Per la compilazione fanno fede esclusivamente il testo ufficiale e le sue successive "
                          "modifiche e integrazioni pubblicate sullo stesso sito.");
}

// Returns false when painting cannot begin or end properly. Everything must fit on one page,
// because no further page is started.
bool writeSheet(const QString& folder, const Circular& c)
{
    QPdfWriter pdf(QDir(folder).filePath(c.fileName));
    pdf.setTitle(QStringLiteral("Circolare n. ") + c.number + QStringLiteral(" del ") + c.date);
    pdf.setCreator(QStringLiteral("Conto Annuale 2016"));
    // The unit has to be given, since Qt would otherwise read the margins of 20 as points.
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                  QPageLayout::Millimeter));
    pdf.setResolution(300);

    QPainter p;
    if (!p.begin(&pdf))
        return false;
    // With the margins set above, this is the area inside them, so 0,0 is the top left corner of
    // the printable part.
    const QRect page = p.viewport();
    // Integer division: 300 * 10 / 254 gives 11, a little under the true 11.8, so gaps come out
    // slightly short.
    const int mm = pdf.resolution() * 10 / 254; // device pixels per millimetre
    const QColor navy(0x1f, 0x3a, 0x68);
    int y = 0;

    // Measures the text with the same font, area and flags it is drawn with, then moves y below
    // it, so wrapped lines push later blocks down. Calls must therefore follow the order on the
    // page.
    auto block = [&](const QString& text, int pointSize, bool bold, const QColor& colour, int flags, int gapMm) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(pointSize);
        font.setBold(bold);
        p.setFont(font);
        p.setPen(colour);
        const QRect area(0, y, page.width(), page.height() - y);
        const QRect used = p.boundingRect(area, flags | Qt::TextWordWrap, text);
        p.drawText(area, flags | Qt::TextWordWrap, text);
        y = used.bottom() + gapMm * mm;
    };

    block(PUBLISHER, 11, true, navy, Qt::AlignHCenter, 4);
    p.fillRect(QRect(0, y, page.width(), mm / 2), navy);
    y += 10 * mm;
    block(QStringLiteral("Circolare n. ") + c.number + QStringLiteral(" del ") + c.date, 20, true, navy,
          Qt::AlignHCenter, 8);
    block(c.subjectIsTitle ? QStringLiteral("Oggetto") : QStringLiteral("Argomento"), 10, true, Qt::darkGray,
          Qt::AlignLeft, 1);
    block(c.subject, 13, false, Qt::black, Qt::AlignLeft, 10);
    block(QStringLiteral("Dove si trova il testo ufficiale"), 10, true, Qt::darkGray, Qt::AlignLeft, 1);
    block(whereToRead(c), 11, false, Qt::black, Qt::AlignJustify, 10);

    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPointSize(8);
    p.setFont(small);
    p.setPen(Qt::darkGray);
    // Placed from the page's bottom edge and not from y, so the length of the text above does not
    // move it.
    p.drawText(QRect(0, page.height() - 8 * mm, page.width(), 8 * mm), Qt::AlignHCenter | Qt::AlignBottom,
               QStringLiteral("Conto Annuale 2016 - Comparto Regioni ed autonomie locali - foglio di riferimento"));
    return p.end();
}

} // namespace

int main(int argc, char* argv[])
{
    // Qt needs the application object before fonts can be used for painting.
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    QTextStream err(stderr);
    if (args.size() != 2) {
        err << "uso: ca_make_circulars CARTELLA\n";
        return 2;
    }
    const Circular circulars[] = {
        {QStringLiteral("Circolare_del_17_marzo_2017_n_14.pdf"), QStringLiteral("14"), QStringLiteral("17 marzo 2017"),
         QStringLiteral("Il conto annuale 2016 - rilevazione prevista dal Titolo V del decreto legislativo 30 "
                        "marzo 2001, n. 165."),
         true},
        {QStringLiteral("Circolare_del_27_aprile_2017_n_19.pdf"), QStringLiteral("19"),
         QStringLiteral("27 aprile 2017"),
         QStringLiteral("Rilevazione del Conto annuale 2016. Il titolo completo è quello del testo ufficiale."), false},
    };
    // A folder that already exists counts as success.
    if (!QDir().mkpath(args[1])) {
        err << "impossibile creare la cartella " << args[1] << '\n';
        return 1;
    }
    for (const Circular& c : circulars) {
        if (!writeSheet(args[1], c)) {
            err << "impossibile scrivere " << c.fileName << '\n';
            return 1;
        }
    }
    return 0;
}
