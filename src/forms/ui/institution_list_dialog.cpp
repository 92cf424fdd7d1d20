/*
 * Shows a given list of institutions in a table that is filtered and sorted through a proxy model.
 * The table model holds the records and answers the view; the dialog takes the row selected in the
 * proxy, maps it back to the model and hands its cadastral code to a callback. Both callbacks are
 * set after construction, and their buttons stay hidden until then. Changes of the filter text and
 * of the selection end in refresh(), which keeps the count label and the use button in step with
 * the table.
 */
#include "forms/ui/institution_list_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

#include "store/institution_kind.h"

namespace forms::ui {

InstitutionTableModel::InstitutionTableModel(QList<store::InstitutionRecord> rows, QObject* parent)
    : QAbstractTableModel(parent)
    , m_rows(std::move(rows))
{
    // m_kinds runs parallel to m_rows: entry i is the kind text of record i. It is worked out once
    // because data() needs it on each paint, sort and filter pass. Neither list changes
    // afterwards, so the indexes stay matched.
    m_kinds.reserve(m_rows.size());
    for (const store::InstitutionRecord& r : m_rows)
        m_kinds << store::institutionKindText(store::institutionKind(r));
}

int InstitutionTableModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int InstitutionTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant InstitutionTableModel::data(const QModelIndex& index, int role) const
{
    // The tooltip repeats the cell text, so a name cut off by the column width can still be read.
    // The proxy filters and sorts on the display role by default, so it works on these same
    // values.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const store::InstitutionRecord& r = m_rows.at(index.row());
    switch (index.column()) {
    case Belfiore:
        return r.cadastralCode;
    case Igop:
        return r.code;
    case Name:
        return r.name;
    case Kind:
        return m_kinds.at(index.row());
    default:
        return {};
    }
}

QVariant InstitutionTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Belfiore:
        return QStringLiteral("Codice Belfiore");
    case Igop:
        return QStringLiteral("Codice IGOP");
    case Name:
        return QStringLiteral("Denominazione");
    case Kind:
        return QStringLiteral("Tipo");
    default:
        return {};
    }
}

InstitutionListDialog::InstitutionListDialog(QList<store::InstitutionRecord> rows, QWidget* parent)
    : QDialog(parent)
    , m_model(new InstitutionTableModel(std::move(rows), this))
    , m_proxy(new QSortFilterProxyModel(this))
    , m_filter(new QLineEdit(this))
    , m_view(new QTableView(this))
    , m_count(new QLabel(this))
    , m_use(new QPushButton(QStringLiteral("Usa questo codice"), this))
    , m_openFile(new QPushButton(QStringLiteral("Apri ListaIstituzioni.xlsx"), this))
{
    setObjectName(QStringLiteral("dlgListaCodici"));
    setWindowTitle(QStringLiteral("Lista Codici delle istituzioni"));
    m_proxy->setSourceModel(m_model);
    // Column -1 makes the proxy match the filter text against all columns.
    m_proxy->setFilterKeyColumn(-1);
    m_proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_proxy->setSortCaseSensitivity(Qt::CaseInsensitive);

    m_filter->setObjectName(QStringLiteral("edtCerca"));
    m_filter->setPlaceholderText(QStringLiteral("Codice o parte della denominazione"));
    m_filter->setClearButtonEnabled(true);
    auto* filterLabel = new QLabel(QStringLiteral("&Cerca:"), this);
    filterLabel->setBuddy(m_filter);

    m_view->setObjectName(QStringLiteral("grdIstituzioni"));
    m_view->setModel(m_proxy);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSortingEnabled(true);
    // Enabling sorting sorts at once by the header's current column, so the order by name is set
    // after it.
    m_view->sortByColumn(InstitutionTableModel::Name, Qt::AscendingOrder);
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->setSectionResizeMode(InstitutionTableModel::Name, QHeaderView::Stretch);
    m_view->setColumnWidth(InstitutionTableModel::Belfiore, 120);
    m_view->setColumnWidth(InstitutionTableModel::Igop, 100);
    m_view->setColumnWidth(InstitutionTableModel::Kind, 150);

    m_use->setObjectName(QStringLiteral("btnUsaCodice"));
    m_use->setDefault(true);
    m_openFile->setObjectName(QStringLiteral("btnApriLista"));
    // Push buttons in a dialog are auto-default, and one that has the focus would take the Return
    // key away from m_use.
    m_openFile->setAutoDefault(false);
    m_openFile->hide();
    m_use->hide();
    auto* close = new QPushButton(QStringLiteral("Chiudi"), this);
    close->setAutoDefault(false);

    connect(m_filter, &QLineEdit::textChanged, this, [this](const QString& text) {
        // A fixed string is matched literally, so a dot or bracket in a name has no special
        // meaning. Outer spaces are dropped: " roma " finds "Comune di Roma".
        m_proxy->setFilterFixedString(text.trimmed());
        // The only row left is the one the user is after.
        if (m_proxy->rowCount() == 1)
            m_view->selectRow(0);
        // Needed even when the selection stays as it was, because the number of rows shown may
        // have changed.
        refresh();
    });
    // The selection model exists only once the view has its model, so this connection must follow
    // setModel(). Giving the view another model later would replace the selection model and leave
    // this connection on the old one.
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { refresh(); });
    connect(m_view, &QTableView::doubleClicked, this, [this] {
        if (m_useCode)
            useCurrent();
    });
    connect(m_use, &QPushButton::clicked, this, &InstitutionListDialog::useCurrent);
    connect(m_openFile, &QPushButton::clicked, this, [this] {
        if (m_openFileAction)
            m_openFileAction();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(filterLabel);
    top->addWidget(m_filter, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_count, 1);
    buttons->addWidget(m_openFile);
    buttons->addWidget(m_use);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);
    resize(820, 560);
    m_filter->setFocus();
    refresh();
}

void InstitutionListDialog::setUse(std::function<void(const QString& belfiore)> use)
{
    // An empty function hides the button again and turns the double click off.
    m_useCode = std::move(use);
    m_use->setVisible(static_cast<bool>(m_useCode));
    refresh();
}

void InstitutionListDialog::setOpenFile(std::function<void()> open)
{
    m_openFileAction = std::move(open);
    m_openFile->setVisible(static_cast<bool>(m_openFileAction));
}

int InstitutionListDialog::shownRows() const
{
    return m_proxy->rowCount();
}

QString InstitutionListDialog::currentBelfiore() const
{
    const QModelIndexList chosen = m_view->selectionModel()->selectedRows();
    if (chosen.isEmpty())
        return {};
    // The selection holds proxy rows, which follow the current filter and sort order. Proxy row 0
    // may be record 37 of the model, so the index is mapped back before the record is read.
    return m_model->row(m_proxy->mapToSource(chosen.first()).row()).cadastralCode;
}

void InstitutionListDialog::refresh()
{
    // With 8 of 500 rows left the label reads "8 di 500 istituzioni"; with no row filtered out it
    // reads "500 istituzioni".
    const int shown = m_proxy->rowCount();
    m_count->setText(shown == m_model->rowCount() ? QStringLiteral("%1 istituzioni").arg(shown)
                                                  : QStringLiteral("%1 di %2 istituzioni").arg(shown).arg(m_model->rowCount()));
    // An institution without a Belfiore code has nothing to put in the field.
    m_use->setEnabled(!currentBelfiore().isEmpty());
}

void InstitutionListDialog::useCurrent()
{
    // A double click also arrives here, without passing through the button's enabled state, so an
    // empty code is tested again. The dialog is closed before the callback runs, so the callback
    // works with the list already out of the way.
    const QString code = currentBelfiore();
    if (code.isEmpty() || !m_useCode)
        return;
    accept();
    m_useCode(code);
}

} // namespace forms::ui
