#pragma once

#include <QDialog>
#include <QString>

class QPagedPaintDevice;
class QPrintPreviewWidget;
class QPrinter;

namespace forms::ui {

/// Lays the HTML of a report out on the pages of a printer or PDF writer (A4).
void printReport(const QString& html, QPagedPaintDevice& device);

/// Writes the report as a PDF file; the file is replaced only once it is whole. Throws
/// base::Error with the user's text when it cannot be written.
void saveReportPdf(const QString& html, const QString& path);

/// The print preview of a report: zoom, pages, print, save as PDF, close.
class ReportPreviewDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ReportPreviewDialog(const QString& html, QWidget* parent = nullptr);
    ~ReportPreviewDialog() override;

private:
    void print();
    void savePdf();

    QString m_html;
    QPrinter* m_printer;
    QPrintPreviewWidget* m_preview;
};

} // namespace forms::ui
