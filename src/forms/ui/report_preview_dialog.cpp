/*
 * Renders a report's HTML to paged devices and offers a preview dialog around it. The preview, the
 * printer and the PDF file all go through printReport(), and preview and PDF start from the same
 * page layout. The dialog keeps the HTML and one printer for its whole life: the preview draws on
 * that printer, and printing sends the report to it. Saving as PDF leaves the printer aside and
 * uses a writer of its own.
 */
#include "forms/ui/report_preview_dialog.h"

#include <QAction>
#include <QBuffer>
#include <QFileDialog>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStandardPaths>
#include <QStyle>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/error.h"
#include "base/safe_file.h"
#include "base/ui/qt_prompter.h"

namespace forms::ui {

namespace {

// The rich-text engine keeps a margin of 2 cm inside the page, so the page itself has none.
QPageLayout reportPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

void printReport(const QString& html, QPagedPaintDevice& device)
{
    // The document is built anew from the HTML on each call, so nothing laid out for one device is
    // carried over to another with a different resolution.
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setHtml(html);
    document.print(&device);
}

void saveReportPdf(const QString& html, const QString& path)
{
    // The report is made in memory and written whole, so a failed write leaves any
    // earlier file of that name as it was.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        // The inner scope ends the writer before the buffer's bytes are read below.
        QPdfWriter writer(&pdf);
        writer.setPageLayout(reportPageLayout());
        writer.setCreator(QStringLiteral("Conto Annuale"));
        printReport(html, writer);
    }
    base::writeFileAtomically(path, pdf.data(), base::FileAccess::Shared);
}

ReportPreviewDialog::ReportPreviewDialog(const QString& html, QWidget* parent)
    : QDialog(parent)
    , m_html(html)
    , m_printer(new QPrinter(QPrinter::HighResolution))
    , m_preview(nullptr)
{
    setWindowTitle(QStringLiteral("Anteprima di stampa"));
    // The layout is set before the preview is made, so that its first pages are already A4. The
    // preview widget uses this printer but does not take ownership of it.
    m_printer->setPageLayout(reportPageLayout());
    m_preview = new QPrintPreviewWidget(m_printer, this);
    // The signal comes whenever the preview has to produce its pages again, not just once, which
    // is why the HTML is kept in m_html.
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { printReport(m_html, *printer); });

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Zoom and page buttons show their icon only, with their text as the hint.
    auto add = [this, bar](const QString& text, QStyle::StandardPixmap icon, bool iconOnly, auto slot) {
        QAction* a = bar->addAction(style()->standardIcon(icon), text);
        a->setToolTip(text);
        if (iconOnly) {
            if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a)))
                button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
        // slot may be a lambda or a member function of the dialog or its base; connect() takes
        // either with the dialog as the receiver.
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(QStringLiteral("Ingrandisci"), QStyle::SP_ArrowUp, true, [this] { m_preview->zoomIn(); });
    add(QStringLiteral("Riduci"), QStyle::SP_ArrowDown, true, [this] { m_preview->zoomOut(); });
    add(QStringLiteral("Pagina intera"), QStyle::SP_TitleBarMaxButton, true, [this] { m_preview->fitInView(); });
    add(QStringLiteral("Larghezza pagina"), QStyle::SP_TitleBarNormalButton, true, [this] { m_preview->fitToWidth(); });
    bar->addSeparator();
    add(QStringLiteral("Pagina precedente"), QStyle::SP_ArrowLeft, true,
        [this] { m_preview->setCurrentPage(m_preview->currentPage() - 1); });
    add(QStringLiteral("Pagina successiva"), QStyle::SP_ArrowRight, true,
        [this] { m_preview->setCurrentPage(m_preview->currentPage() + 1); });
    bar->addSeparator();
    add(QStringLiteral("Stampa..."), QStyle::SP_DialogApplyButton, false, &ReportPreviewDialog::print);
    add(QStringLiteral("Salva PDF..."), QStyle::SP_DialogSaveButton, false, &ReportPreviewDialog::savePdf);
    bar->addSeparator();
    add(QStringLiteral("Chiudi"), QStyle::SP_DialogCloseButton, false, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(m_preview, 1);
    resize(960, 800);
    m_preview->fitToWidth();
}

ReportPreviewDialog::~ReportPreviewDialog()
{
    // The preview uses the printer, so it goes first. Left to the parent's clean-up it would be
    // deleted after this body, when the printer is already gone. Deleting it here also takes it
    // off the parent's child list, so it is not deleted twice.
    delete m_preview;
    delete m_printer;
}

void ReportPreviewDialog::print()
{
    // The print dialog stores the user's choices in m_printer, which the preview shares, so they
    // remain set for the next print.
    QPrintDialog dialog(m_printer, this);
    if (dialog.exec() == QDialog::Accepted)
        printReport(m_html, *m_printer);
}

void ReportPreviewDialog::savePdf()
{
    const QString start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Salva PDF"), start,
                                                QStringLiteral("Documenti PDF (*.pdf)"));
    // An empty path means that the user cancelled the file dialog.
    if (path.isEmpty())
        return;
    // The test ignores letter case: "conto" becomes "conto.pdf", while "CONTO.PDF" stays as it is.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    try {
        saveReportPdf(m_html, path);
    } catch (const base::Error& e) {
        // The error is turned into a message here because this runs as a slot, and an exception
        // must not travel on through Qt's event loop. The preview stays open, so the user can try
        // another place.
        base::ui::QtPrompter(this).message(e.userText(), base::Prompter::Icon::Error);
    }
}

} // namespace forms::ui
