#pragma once

#include <functional>

#include <QDialog>
#include <QStringList>

#include "checks/finding_list.h"

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPrinter;

namespace checks::ui {

/// "Squadrature e/o incongruenze riscontrate": the findings as a list to work through. Each
/// entry is marked by its kind (blocking, report tables, not blocking, obstacle to the
/// transmission file), with a legend, a count per kind and a filter; a double click or
/// Enter opens the entry's location. "Stampa", "Salva PDF" and "Esporta CSV" give the list
/// as shown by the filter, one entry per line.
class FindingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FindingsDialog(QWidget* parent = nullptr);

    /// Opens a location; returns whether it is shown (the window then closes).
    using Opener = std::function<bool(const checks::Location&)>;
    void setOpener(Opener opener) { m_opener = std::move(opener); }
    /// Where "Salva PDF" and "Esporta CSV" write: asks for a file name (empty: cancelled).
    using FileChooser = std::function<QString(const QString& caption, const QString& filter)>;
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    /// Shows the message of a file that could not be written.
    using ErrorSink = std::function<void(const QString& text)>;
    void setErrorSink(ErrorSink sink) { m_error = std::move(sink); }

    /// Shows the list modally.
    void showFindings(const checks::Findings& findings, const checks::Findings& obstacles = {});
    /// Lines without flags or locations.
    void showFindings(const QStringList& lines);
    /// Remarks of the run that are not findings, shown under the list (none: no box).
    void setNotes(const QStringList& notes);
    QLabel* notes() const { return m_notes; }
    /// Fills the list without showing the window.
    void setEntries(checks::ListEntries entries);

    /// The texts of the entries the filter shows, one per line.
    QStringList lines() const;
    const checks::ListEntries& entries() const { return m_entries; }
    QListWidget* list() const { return m_list; }
    QComboBox* filter() const { return m_filter; }
    QLabel* counts() const { return m_counts; }

    /// Prints the entries the filter shows, one line each, in order.
    void printTo(QPrinter& printer) const;
    /// The same page as a PDF document.
    QByteArray pdf() const;
    /// "Salva PDF" and "Esporta CSV" into that file; false after the error message.
    bool savePdf(const QString& path);
    bool exportCsv(const QString& path);

    /// Opens the location of the entry shown in that row of the list.
    void activateRow(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refill();
    checks::ListEntries shownEntries() const;
    void print();
    void fitToContent();

    QLabel* m_counts;
    QComboBox* m_filter;
    QListWidget* m_list;
    QLabel* m_notes = nullptr;
    checks::ListEntries m_entries;
    Opener m_opener;
    FileChooser m_chooseFile;
    ErrorSink m_error;
};

} // namespace checks::ui
