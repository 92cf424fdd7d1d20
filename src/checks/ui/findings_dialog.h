#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QPrinter;

namespace checks::ui {

/// "Squadrature e/o incongruenze riscontrate": the findings, one per line, with "OK" and
/// "Stampa".
class FindingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FindingsDialog(QWidget* parent = nullptr);

    /// Shows the list modally.
    void showFindings(const QStringList& lines);
    QStringList lines() const;

    /// Prints every line as one line of plain text, in order.
    void printTo(QPrinter& printer) const;

private:
    void print();

    QPlainTextEdit* m_text;
};

} // namespace checks::ui
