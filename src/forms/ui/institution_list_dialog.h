#pragma once

#include <functional>

#include <QAbstractTableModel>
#include <QDialog>
#include <QList>

#include "store/reference_records.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace forms::ui {

/// The institutions table as rows of the code list: cadastral (Belfiore) code, survey
/// (IGOP) code, name and kind.
class InstitutionTableModel : public QAbstractTableModel
{
public:
    enum Column { Belfiore, Igop, Name, Kind, ColumnCount };

    explicit InstitutionTableModel(QList<store::InstitutionRecord> rows, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const store::InstitutionRecord& row(int r) const { return m_rows.at(r); }

private:
    QList<store::InstitutionRecord> m_rows;
    QStringList m_kinds;
};

/// "Lista Codici": the institutions in a list that narrows as the user types (any column,
/// without regard to letter case). "Usa questo codice" (or a double click) hands the
/// chosen row's Belfiore code to whoever opened the list and closes it; "Apri
/// ListaIstituzioni.xlsx" opens the same list in the desktop's spreadsheet program.
class InstitutionListDialog : public QDialog
{
    Q_OBJECT
public:
    explicit InstitutionListDialog(QList<store::InstitutionRecord> rows, QWidget* parent = nullptr);

    /// Receives the chosen Belfiore code; without it "Usa questo codice" is not offered.
    void setUse(std::function<void(const QString& belfiore)> use);
    /// Opens the spreadsheet file of the list; without it its button is not offered.
    void setOpenFile(std::function<void()> open);

    QLineEdit* filter() const { return m_filter; }
    QTableView* view() const { return m_view; }
    QPushButton* useButton() const { return m_use; }
    /// The rows the filter lets through, as shown.
    int shownRows() const;
    /// The Belfiore code of the current row (empty when none is chosen).
    QString currentBelfiore() const;

private:
    void refresh();
    void useCurrent();

    InstitutionTableModel* m_model;
    QSortFilterProxyModel* m_proxy;
    QLineEdit* m_filter;
    QTableView* m_view;
    QLabel* m_count;
    QPushButton* m_use;
    QPushButton* m_openFile;
    std::function<void(const QString&)> m_useCode;
    std::function<void()> m_openFileAction;
};

} // namespace forms::ui
