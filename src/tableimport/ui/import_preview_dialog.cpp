/*
 * Shows what an import would do before it happens: one read-only table for the cells that would
 * change and one for the refused values, above a pair of buttons. The constructor does all the
 * work, filling both tables row by row from the plan, which it reads and does not keep. The user's
 * choice reaches the caller as the ordinary QDialog result, accepted or rejected, and applying the
 * plan is left to that caller.
 */
#include "tableimport/ui/import_preview_dialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "grid/cell_range.h"
#include "tableimport/import_planner.h"

namespace tableimport::ui {

namespace {

// An empty text becomes "(vuota)", so that a cell being cleared, or filled for the first time,
// does not look like a gap in the table. The test is made on the result of shownImportValue(), not
// on the raw text.
QString shownValue(const QString &text)
{
    const QString line = shownImportValue(text);
    return line.isEmpty() ? QStringLiteral("(vuota)") : line;
}

// All the rows are created here, because put() adds none. Sorting stays off, as it is by default;
// with it on, rows could move while they are being filled.
QTableWidget *makeTable(const QStringList &headings, int rows, QWidget *parent)
{
    auto *table = new QTableWidget(rows, static_cast<int>(headings.size()), parent);
    table->setHorizontalHeaderLabels(headings);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

void put(QTableWidget *table, int row, int col, const QString &text)
{
    // The table takes ownership of the item.
    table->setItem(row, col, new QTableWidgetItem(text));
}

} // namespace

ImportPreviewDialog::ImportPreviewDialog(const tables::ImportPlan &plan, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ImportPreview"));
    setWindowTitle(QStringLiteral("Importa da file - ") + plan.tableTag);
    auto *layout = new QVBoxLayout(this);

    auto *file = new QLabel(QStringLiteral("File: ") + QDir::toNativeSeparators(plan.fileName), this);
    file->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(file);

    layout->addWidget(new QLabel(
        plan.changes.empty() ? QStringLiteral("Il file non cambia alcuna cella della tabella.")
                             : QStringLiteral("Celle che cambiano: %1").arg(plan.changes.size()),
        this));
    auto *changes = makeTable({QStringLiteral("Cella"), QStringLiteral("Valore attuale"), QStringLiteral("Nuovo valore")},
                              static_cast<int>(plan.changes.size()), this);
    changes->setObjectName(QStringLiteral("changes"));
    for (int i = 0; i < static_cast<int>(plan.changes.size()); ++i) {
        const tables::ImportChange &c = plan.changes[static_cast<size_t>(i)];
        put(changes, i, 0, grid::cellName(c.row, c.col));
        put(changes, i, 1, shownValue(c.oldText));
        put(changes, i, 2, shownValue(c.newText));
    }
    // Columns are measured only once the rows are filled; the last one still stretches to the
    // right edge.
    changes->resizeColumnsToContents();
    // Spare height is shared 3 to 2 between this table and the refusals below.
    layout->addWidget(changes, 3);

    layout->addWidget(new QLabel(
        plan.refusals.empty() ? QStringLiteral("Nessun valore rifiutato.")
                              : QStringLiteral("Valori rifiutati (la cella resta com'è): %1").arg(plan.refusals.size()),
        this));
    auto *refusals = makeTable({QStringLiteral("Cella"), QStringLiteral("Valore nel file"), QStringLiteral("Motivo")},
                               static_cast<int>(plan.refusals.size()), this);
    refusals->setObjectName(QStringLiteral("refusals"));
    for (int i = 0; i < static_cast<int>(plan.refusals.size()); ++i) {
        const tables::ImportRefusal &r = plan.refusals[static_cast<size_t>(i)];
        put(refusals, i, 0, grid::cellName(r.row, r.col));
        put(refusals, i, 1, shownImportValue(r.value));
        put(refusals, i, 2, r.reason);
    }
    refusals->resizeColumnsToContents();
    layout->addWidget(refusals, 2);

    auto *buttons = new QDialogButtonBox(this);
    // Without changes only "Annulla" can be used, even when there are refusals to read.
    QPushButton *import = buttons->addButton(QStringLiteral("Importa"), QDialogButtonBox::AcceptRole);
    import->setObjectName(QStringLiteral("importa"));
    import->setEnabled(!plan.changes.empty());
    buttons->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("annulla"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(820, 560);
}

} // namespace tableimport::ui
