/*
 * Shows the findings of a check run in a modal window, where the user can filter, open, print,
 * save or export them. setEntries stores the full list, rebuilds the counts and the filter, and
 * has refill draw the rows. The rows, the printout, the PDF and the CSV all take their entries
 * from shownEntries, so they agree in content and order with the chosen filter. That shared order
 * also ties a row number to its entry when the user opens one. Opening an entry and reporting a
 * write error go through callbacks, which are tested before use because they may be unset.
 */
#include "checks/ui/findings_dialog.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "base/error.h"
#include "base/safe_file.h"

namespace checks::ui {

namespace {

// The single classification behind the icon, the colour and the caption, so the legend and the
// rows cannot disagree.
enum class Mark { Blocking, Report, Notice, Obstacle };

// Tests in the same order as countEntries, so the marks in the list match the counts above it.
Mark markOf(const ListEntry& e)
{
    if (e.obstacle)
        return Mark::Obstacle;
    if (e.finding.blocking)
        return e.finding.report ? Mark::Report : Mark::Blocking;
    return Mark::Notice;
}

QIcon iconOf(Mark mark, const QStyle* style)
{
    switch (mark) {
    case Mark::Blocking:
        return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case Mark::Report:
        return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case Mark::Notice:
        return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case Mark::Obstacle:
        return style->standardIcon(QStyle::SP_BrowserStop);
    }
    return {};
}

// A notice gets an invalid colour; callers test isValid and then keep the normal text colour of
// the theme.
QColor colourOf(Mark mark)
{
    switch (mark) {
    case Mark::Blocking:
        return QColor(0xa0, 0x00, 0x00);
    case Mark::Report:
        return QColor(0x9a, 0x4b, 0x00);
    case Mark::Obstacle:
        return QColor(0x6a, 0x00, 0x80);
    case Mark::Notice:
        break;
    }
    return {};
}

QString captionOf(Mark mark)
{
    switch (mark) {
    case Mark::Blocking:
        return QStringLiteral("Bloccante");
    case Mark::Report:
        return QStringLiteral("Bloccante (tabelle della Relazione)");
    case Mark::Notice:
        return QStringLiteral("Non bloccante");
    case Mark::Obstacle:
        return QStringLiteral("Ferma la creazione del file");
    }
    return {};
}

/// The text as the list shows it: the lines of a multi-line message kept, then where it
/// points.
QString shownText(const ListEntry& e)
{
    QString text = e.finding.text;
    // Every kind of line break becomes a plain line feed because fitToContent splits the text on
    // it. Trailing breaks are then dropped so that the location follows directly: "A\r\nB\n"
    // becomes two lines, A and B.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    const QString where = e.finding.where.describe();
    if (!where.isEmpty())
        text += QStringLiteral("\n    \u2192 ") + where;
    return text;
}

/// Paints one line per entry, never wrapped: the font shrinks until the widest line fits
/// the page, and a line that would not fit the page's height goes on the next page.
void paintLines(QPagedPaintDevice& device, const QStringList& lines, const QFont& base)
{
    QPainter painter(&device);
    QFont font = base;
    font.setPointSizeF(10);
    const double width = device.width();
    double widest = 0;
    {
        // The metrics are taken for the device, so that the text widths are in the same unit as
        // its page width; screen metrics would give a wrong ratio.
        const QFontMetricsF metrics(font, &device);
        for (const QString& line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    if (widest > width && widest > 0)
        font.setPointSizeF(std::max(4.0, std::floor(10.0 * width / widest * 10.0) / 10.0));
    painter.setFont(font);
    const QFontMetricsF metrics(font, &device);
    // Text is drawn from its baseline, so the first line starts one ascent below the top edge.
    double y = metrics.ascent();
    for (const QString& line : lines) {
        // The descent is the part below the baseline; counting it moves a line to the next page
        // before its lower edge is cut.
        if (y + metrics.descent() > device.height()) {
            device.newPage();
            y = metrics.ascent();
        }
        painter.drawText(QPointF(0, y), line);
        y += metrics.lineSpacing();
    }
}

} // namespace

// Creates the widgets and connections once; the list and the filter stay empty until setEntries
// fills them.
FindingsDialog::FindingsDialog(QWidget* parent)
    : QDialog(parent)
    , m_counts(new QLabel(this))
    , m_filter(new QComboBox(this))
    , m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("TdlgIncongruenze"));
    setWindowTitle(QStringLiteral("Squadrature e/o incongruenze riscontrate"));

    m_counts->setObjectName(QStringLiteral("lblConteggi"));
    m_filter->setObjectName(QStringLiteral("cbFiltro"));
    m_list->setObjectName(QStringLiteral("lstSegnalazioni"));
    m_list->setWordWrap(true);
    m_list->setTextElideMode(Qt::ElideNone);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setSpacing(2);
    m_list->setIconSize(QSize(20, 20));
    m_list->setAlternatingRowColors(true);
    // The filter sees key presses before the list does, which lets eventFilter take Enter for
    // itself.
    m_list->installEventFilter(this);
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { activateRow(m_list->row(item)); });
    connect(m_filter, &QComboBox::currentIndexChanged, this, [this] { refill(); });

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(m_counts, 1);
    auto* filterLabel = new QLabel(QStringLiteral("Mostra:"), this);
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(m_filter);

    auto* legend = new QHBoxLayout;
    legend->setSpacing(6);
    for (const Mark mark : {Mark::Blocking, Mark::Report, Mark::Notice, Mark::Obstacle}) {
        auto* icon = new QLabel(this);
        icon->setPixmap(iconOf(mark, style()).pixmap(16, 16));
        auto* caption = new QLabel(captionOf(mark), this);
        if (const QColor colour = colourOf(mark); colour.isValid())
            caption->setStyleSheet(QStringLiteral("color:%1;").arg(colour.name()));
        legend->addWidget(icon);
        legend->addWidget(caption);
        legend->addSpacing(12);
    }
    legend->addStretch();
    auto* hint = new QLabel(QStringLiteral("Doppio clic o Invio: apre la tabella o la scheda sul dato da correggere."), this);
    hint->setWordWrap(true);

    auto* open = new QPushButton(QStringLiteral("Apri"), this);
    open->setObjectName(QStringLiteral("btnApri"));
    // Push buttons in a dialog are auto-default unless told otherwise, and a focused one would
    // then take Enter from OK. The other action buttons are set the same way.
    open->setAutoDefault(false);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto* print = new QPushButton(QStringLiteral("Stampa"), this);
    print->setObjectName(QStringLiteral("btnStampa"));
    print->setAutoDefault(false);
    auto* pdf = new QPushButton(QStringLiteral("Salva PDF"), this);
    pdf->setObjectName(QStringLiteral("btnSalvaPdf"));
    pdf->setAutoDefault(false);
    auto* csv = new QPushButton(QStringLiteral("Esporta CSV"), this);
    csv->setObjectName(QStringLiteral("btnEsportaCsv"));
    csv->setAutoDefault(false);
    connect(open, &QPushButton::clicked, this, [this] { activateRow(m_list->currentRow()); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(print, &QPushButton::clicked, this, &FindingsDialog::print);
    connect(pdf, &QPushButton::clicked, this, [this] {
        // An empty path means that the user cancelled, so nothing is written.
        const QString path = m_chooseFile(QStringLiteral("Salva PDF"), QStringLiteral("Documenti PDF (*.pdf)"));
        if (!path.isEmpty())
            savePdf(path);
    });
    connect(csv, &QPushButton::clicked, this, [this] {
        const QString path = m_chooseFile(QStringLiteral("Esporta CSV"), QStringLiteral("File CSV (*.csv)"));
        if (!path.isEmpty())
            exportCsv(path);
    });
    // The click handlers read this member only when they run, so it may be set after they are
    // connected.
    m_chooseFile = [this](const QString& caption, const QString& filter) {
        return QFileDialog::getSaveFileName(this, caption, QString(), filter);
    };

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(open);
    buttons->addStretch();
    buttons->addWidget(print);
    buttons->addWidget(pdf);
    buttons->addWidget(csv);
    buttons->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filterRow);
    layout->addLayout(legend);
    layout->addWidget(m_list, 1);
    m_notes = new QLabel(this);
    m_notes->setObjectName(QStringLiteral("lblNote"));
    m_notes->setWordWrap(true);
    m_notes->setFrameShape(QFrame::StyledPanel);
    m_notes->setMargin(4);
    // The framed label stays hidden until setNotes has something to show.
    m_notes->hide();
    layout->addWidget(m_notes);
    layout->addWidget(hint);
    layout->addLayout(buttons);
}

void FindingsDialog::showFindings(const checks::Findings& findings, const checks::Findings& obstacles)
{
    // The entries must be set before fitToContent, which measures them. exec returns only when the
    // window is closed, so notes for this run have to be set before this call.
    setEntries(listEntries(findings, obstacles));
    fitToContent();
    exec();
}

void FindingsDialog::showFindings(const QStringList& lines)
{
    checks::Findings findings;
    // Plain lines carry no flags and no location, so they appear and count as notices.
    for (const QString& line : lines)
        findings.push_back({line, false, false, {}});
    showFindings(findings);
}

void FindingsDialog::setNotes(const QStringList& notes)
{
    m_notes->setText(notes.join(QLatin1Char('\n')));
    // An empty list hides the label and so also removes notes left from an earlier run.
    m_notes->setVisible(!notes.isEmpty());
}

void FindingsDialog::setEntries(checks::ListEntries entries)
{
    m_entries = std::move(entries);
    const EntryCounts counts = countEntries(m_entries);
    QString text = QStringLiteral("Bloccanti: %1    Relazione: %2    Non bloccanti: %3")
                       .arg(counts.blocking)
                       .arg(counts.report)
                       .arg(counts.notices);
    if (counts.obstacles > 0)
        text += QStringLiteral("    Ostacoli alla creazione del file: %1").arg(counts.obstacles);
    m_counts->setText(text);

    // Clearing and filling the box changes its current index, and each change would call refill on
    // a half-built filter. With the signals blocked, the list is drawn once, by the call at the
    // end.
    const QSignalBlocker quiet(m_filter);
    m_filter->clear();
    // The data of each choice is what shownEntries reads: "*" for all, "!" for the blocking ones,
    // otherwise the table name. The visible captions can change freely.
    m_filter->addItem(QStringLiteral("Tutte (%1)").arg(m_entries.size()), QStringLiteral("*"));
    // The sum matches what the blocking filter accepts: 3 blocking, 1 report and 2 obstacles give
    // 6.
    m_filter->addItem(QStringLiteral("Solo bloccanti (%1)").arg(counts.blocking + counts.report + counts.obstacles),
                      QStringLiteral("!"));
    for (const QString& table : tablesOf(m_entries)) {
        // Counting with the filter itself keeps the number in the caption equal to the rows shown
        // once the table is chosen.
        EntryFilter byTable{EntryFilter::Kind::Table, table};
        const auto n = std::count_if(m_entries.begin(), m_entries.end(),
                                     [&](const ListEntry& e) { return byTable.accepts(e); });
        m_filter->addItem(QStringLiteral("Tabella %1 (%2)").arg(table).arg(n), table);
    }
    m_filter->setCurrentIndex(0);
    refill();
}

checks::ListEntries FindingsDialog::shownEntries() const
{
    // The filter starts as "all", so an empty choice, as when the box has no items, lists
    // everything.
    EntryFilter filter;
    const QString choice = m_filter->currentData().toString();
    if (choice == u"!")
        filter.kind = EntryFilter::Kind::Blocking;
    else if (!choice.isEmpty() && choice != u"*")
        filter = {EntryFilter::Kind::Table, choice};
    checks::ListEntries shown;
    for (const ListEntry& e : m_entries) {
        if (filter.accepts(e))
            shown.push_back(e);
    }
    return shown;
}

void FindingsDialog::refill()
{
    m_list->clear();
    for (const ListEntry& e : shownEntries()) {
        const Mark mark = markOf(e);
        auto* item = new QListWidgetItem(iconOf(mark, style()), shownText(e), m_list);
        if (const QColor colour = colourOf(mark); colour.isValid())
            item->setForeground(colour);
        item->setToolTip(captionOf(mark));
    }
    // Selecting the first row gives Enter and the open button a target at once. An empty list has
    // current row -1, which activateRow ignores.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

// Gives the messages as they were stored, with their line breaks and without the location line
// that the list adds.
QStringList FindingsDialog::lines() const
{
    QStringList lines;
    for (const ListEntry& e : shownEntries())
        lines << e.finding.text;
    return lines;
}

void FindingsDialog::activateRow(int row)
{
    // The row number is an index into the filtered entries, not into m_entries. It fits because
    // refill builds the rows from the same function each time the filter or the entries change.
    const checks::ListEntries shown = shownEntries();
    if (row < 0 || row >= static_cast<int>(shown.size()) || !m_opener)
        return;
    // The window closes only when the opener reports success; otherwise it stays open on the list.
    if (m_opener(shown[static_cast<std::size_t>(row)].finding.where))
        accept();
}

bool FindingsDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Enter on an entry opens it; it must not reach the default button as well.
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            activateRow(m_list->currentRow());
            // Returning true ends the handling here, so the list does not see the key either and
            // cannot activate the row a second time.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FindingsDialog::printTo(QPrinter& printer) const
{
    QStringList printed;
    // Each entry is reduced to one line because paintLines draws a string as a single line and
    // does not break it.
    for (const ListEntry& e : shownEntries())
        printed << oneLine(e.finding.text);
    paintLines(printer, printed, m_list->font());
}

QByteArray FindingsDialog::pdf() const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(windowTitle());
        writer.setPageSize(QPageSize(QPageSize::A4));
        // On A4 these margins leave 180 by 267 mm, the area that paintLines fits its text to.
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        QStringList printed;
        for (const ListEntry& e : shownEntries())
            printed << oneLine(e.finding.text);
        paintLines(writer, printed, m_list->font());
    }
    return bytes;
}

// Returns true once the write has gone through. A base::Error becomes a message, if a handler is
// set, and false; any other exception passes on to the caller.
bool FindingsDialog::savePdf(const QString& path)
{
    try {
        base::writeFileAtomically(path, pdf());
        return true;
    } catch (const base::Error& e) {
        if (m_error)
            m_error(e.userText());
        return false;
    }
}

bool FindingsDialog::exportCsv(const QString& path)
{
    try {
        // The active filter applies to the export too, so a file saved while one table is chosen
        // holds only the entries of that table.
        base::writeFileAtomically(path, entriesCsv(shownEntries()));
        return true;
    } catch (const base::Error& e) {
        if (m_error)
            m_error(e.userText());
        return false;
    }
}

void FindingsDialog::print()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    // Cancelling the print dialog leaves without printing.
    if (dialog.exec() != QDialog::Accepted)
        return;
    printTo(printer);
}

void FindingsDialog::fitToContent()
{
    // The parent's screen is used so that the window opens beside its parent on a multi-screen
    // desktop; the fixed rectangle serves when no screen is found.
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    const QFontMetrics metrics(m_list->font());
    int widest = 0;
    // All entries are measured, not just the filtered ones, so the size also suits the full list.
    for (const ListEntry& e : m_entries) {
        for (const QString& line : shownText(e).split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    const int chrome = 80; // icon, frame, scroll bar and margins
    // On a screen 1280 wide the limits are 640 and 1152: a widest line of 900 gives 980, and one
    // of 400 gives 640.
    const int width = std::clamp(widest + chrome, 640, available.width() * 9 / 10);
    const int textWidth = width - chrome;
    int textHeight = 0;
    for (const ListEntry& e : m_entries) {
        for (const QString& line : shownText(e).split(QLatin1Char('\n'))) {
            // Rounds up to the number of wrapped lines: 1500 in a width of 900 gives 2399 / 900,
            // so 2. An empty line still counts as one, and the inner maximum prevents a division
            // by zero.
            const int pieces = std::max(1, (metrics.horizontalAdvance(line) + textWidth - 1) / std::max(1, textWidth));
            textHeight += pieces * metrics.lineSpacing();
        }
        textHeight += 8;
    }
    // The height follows the same pattern: a text height of 400 gives 590, while a very long list
    // stops at nine tenths of the screen and scrolls.
    const int height = std::clamp(textHeight + 190, 320, available.height() * 9 / 10);
    resize(width, height);
    move(available.center() - QPoint(width / 2, height / 2));
}

} // namespace checks::ui
