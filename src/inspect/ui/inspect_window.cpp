/*
 * Presents an inspection as a findings list, a section tree and a table of fields, all read-only.
 * Loading an inspection stores it, derives the section entries, fills the list and the tree, and
 * then selects the first section; that selection fills the table through the tree's signal. Tree
 * items hold indexes into the entries and table rows match the stored field rows by position, so
 * the vectors and the widgets have to change together. A double-click goes back through those
 * field rows to reach the cell callback.
 */
#include "inspect/ui/inspect_window.h"

#include <QColor>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace inspect::ui {

namespace {

// Role under which a section item stores its index in m_entries. File items carry no such data,
// which is how the selection handler tells the two apart.
const int ENTRY_ROLE = Qt::UserRole + 1;

}

InspectWindow::InspectWindow(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Visualizza file"));
    setObjectName(QStringLiteral("dlgInspect"));
    resize(1200, 760);
    auto* layout = new QVBoxLayout(this);
    m_title = new QLabel(this);
    layout->addWidget(m_title);
    m_findings = new QListWidget(this);
    m_findings->setObjectName(QStringLiteral("lstFindings"));
    m_findings->setMaximumHeight(130);
    layout->addWidget(m_findings);

    auto* split = new QSplitter(Qt::Horizontal, this);
    m_tree = new QTreeWidget(split);
    m_tree->setObjectName(QStringLiteral("treeSections"));
    m_tree->setHeaderLabel(QStringLiteral("Sezioni"));
    m_table = new QTableWidget(split);
    m_table->setObjectName(QStringLiteral("gridFields"));
    m_table->setColumnCount(8);
    m_table->setHorizontalHeaderLabels({QStringLiteral("Riga"), QStringLiteral("Record"), QStringLiteral("Voce"),
                                        QStringLiteral("Campo"), QStringLiteral("Pos."), QStringLiteral("Lung."),
                                        QStringLiteral("Valore"), QStringLiteral("Origine")});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->setVisible(false);
    m_table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    m_table->horizontalHeader()->setStretchLastSection(true);
    split->addWidget(m_tree);
    split->addWidget(m_table);
    // Width gained on resizing goes to the table, as the tree has no stretch factor; the starting
    // widths 330 and 870 add up to the 1200 of the dialog.
    split->setStretchFactor(1, 3);
    split->setSizes({330, 870});
    layout->addWidget(split, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Esci"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // The item is null when nothing is current, and a file item has no entry index; in both cases
    // the table keeps what it shows.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item && item->data(0, ENTRY_ROLE).isValid())
            showSection(item->data(0, ENTRY_ROLE).toInt());
    });
    connect(m_table, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { activateRow(row); });
}

void InspectWindow::showInspection(const QString& path, Inspection inspection)
{
    m_inspection = std::move(inspection);
    // Derived from the member, because the parameter has just been moved from.
    m_entries = sectionEntries(m_inspection);
    m_title->setText(QStringLiteral("File: ") + QFileInfo(path).fileName());

    m_findings->clear();
    const QStringList lines = findingLines(m_inspection);
    if (lines.isEmpty()) {
        m_findings->addItem(QStringLiteral("Nessun problema riscontrato."));
    } else {
        for (const QString& line : lines) {
            auto* item = new QListWidgetItem(line, m_findings);
            item->setForeground(Qt::darkRed);
        }
    }

    m_tree->clear();
    std::vector<QTreeWidgetItem*> fileItems;
    for (const ParsedFile& file : m_inspection.files) {
        auto* item = new QTreeWidgetItem(m_tree, {file.name});
        item->setExpanded(true);
        fileItems.push_back(item);
    }
    QTreeWidgetItem* first = nullptr;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        // The entry's file number indexes fileItems, which follows the order of
        // m_inspection.files; at() throws if it is out of range.
        auto* item = new QTreeWidgetItem(fileItems.at(static_cast<std::size_t>(m_entries[i].file)), {m_entries[i].label});
        item->setData(0, ENTRY_ROLE, static_cast<int>(i));
        if (!first)
            first = item;
    }
    m_tree->expandAll();
    m_table->setRowCount(0);
    // Selecting the item fires currentItemChanged and so runs showSection, which is why the table
    // is emptied before this and not after. With no sections the table stays empty.
    if (first)
        m_tree->setCurrentItem(first);
}

void InspectWindow::showSection(int index)
{
    // Table row i shows m_rows[i], and activateRow relies on that: sorting the table alone would
    // make a double-click open the wrong cell.
    m_rows = sectionRows(m_inspection, m_entries.at(static_cast<std::size_t>(index)));
    m_table->setRowCount(static_cast<int>(m_rows.size()));
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
        const FieldRow& r = m_rows[static_cast<std::size_t>(i)];
        const QStringList cells = {QString::number(r.line), r.record, r.item, r.field, QString::number(r.start),
                                   QString::number(r.width), r.value, r.origin};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (r.faulty)
                item->setBackground(QColor(255, 220, 220));
            // The table takes ownership of the item and deletes the one it replaces.
            m_table->setItem(i, c, item);
        }
    }
    m_table->resizeColumnsToContents();
}

void InspectWindow::activateRow(int row)
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return;
    const FieldRow& r = m_rows[static_cast<std::size_t>(row)];
    // A row of 0 means the grid row was not found, so there is no cell to open. The callback is
    // tested because calling an empty std::function throws.
    if (r.source.isCell() && r.source.row > 0 && m_openCell)
        m_openCell(r.source.table, r.source.row, r.source.col);
}

} // namespace inspect::ui
