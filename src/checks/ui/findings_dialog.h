#pragma once

#include <QDialog>
#include <QStringList>

class QPagedPaintDevice;
class QPlainTextEdit;

namespace checks::ui {

/// "Squadrature e/o incongruenze riscontrate": the findings, one per line, with "OK",
/// "Stampa" and "Salva PDF".
class FindingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FindingsDialog(QWidget* parent = nullptr);

    /// Shows the list modally.
    void showFindings(const QStringList& lines);
    QStringList lines() const;

    /// Prints every line as one line of plain text, in order, on a printer or a PDF writer.
    void printTo(QPagedPaintDevice& device) const;
    /// The print as a PDF document, made in memory.
    QByteArray pdf() const;

private:
    void print();

    QPlainTextEdit* m_text;
};

} // namespace checks::ui
