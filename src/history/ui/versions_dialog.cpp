/*
 * Shows the kept versions of one file in an upper table and, for the selected one, the places that
 * differ from the current content in a lower table. The selection drives the window: each change
 * of it runs showChanges(), which asks the browser for the differences, refills the lower table
 * and announces the differing cells through showCells(). The restore button passes the selected
 * version to the callback, and only a true result closes the window. Table row r stands for entry
 * r of browser.rows(), so sorting the upper table would break the lookups. The browser is held by
 * reference and must outlive the dialog.
 */
#include "history/ui/versions_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/error.h"

namespace history::ui {

namespace {

QTableWidget* makeTable(const QStringList& headers, QWidget* parent)
{
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

QTableWidgetItem* item(const QString& text)
{
    // No owner until the caller passes it to setItem(), from which point the table deletes it.
    return new QTableWidgetItem(text);
}

} // namespace

VersionsDialog::VersionsDialog(const VersionsBrowser& browser, std::function<bool(int, const QByteArray&)> restore,
                               QWidget* parent)
    : QDialog(parent)
    , m_browser(browser)
    , m_restoreAction(std::move(restore))
{
    setObjectName(QStringLiteral("VersioniPrecedenti"));
    setWindowTitle(QStringLiteral("Versioni precedenti - ") + browser.fileName());
    resize(900, 560);

    m_versions = makeTable({QStringLiteral("N."), QStringLiteral("Data e ora"), QStringLiteral("Causa"),
                            QStringLiteral("Utente"), QStringLiteral("Differenze dall'attuale")},
                           this);
    m_versions->setObjectName(QStringLiteral("ElencoVersioni"));
    // The row count has to be set before the loop, since setItem() ignores a cell outside the
    // table's current size.
    const auto& rows = browser.rows();
    m_versions->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const VersionsBrowser::Row& row = rows[static_cast<std::size_t>(r)];
        m_versions->setItem(r, 0, item(QString::number(row.version.number)));
        m_versions->setItem(r, 1, item(row.version.savedAt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))));
        m_versions->setItem(r, 2, item(row.version.cause));
        m_versions->setItem(r, 3, item(row.version.user));
        // A negative count marks a version that could not be compared; 0 is a real result and
        // means equal to the current file.
        m_versions->setItem(r, 4, item(row.changed < 0 ? QStringLiteral("illeggibile") : QString::number(row.changed)));
    }
    m_versions->resizeColumnsToContents();

    m_changes = makeTable({QStringLiteral("Cella o chiave"), QStringLiteral("Nella versione"),
                           QStringLiteral("Attuale")},
                          this);
    m_changes->setObjectName(QStringLiteral("Differenze"));
    m_summary = new QLabel(this);

    m_restore = new QPushButton(QStringLiteral("Ripristina questa versione"), this);
    m_restore->setObjectName(QStringLiteral("btnRipristinaVersione"));
    // Only showChanges() enables it, so it stays disabled when there are no versions.
    m_restore->setEnabled(false);
    auto* close = new QPushButton(QStringLiteral("Chiudi"), this);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_restore);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(rows.empty() ? QStringLiteral("Nessuna versione conservata di ") + browser.fileName() +
                                                    QLatin1Char('.')
                                              : QStringLiteral("Versioni conservate, dalla più recente:"),
                                 this));
    layout->addWidget(m_versions, 3);
    layout->addWidget(m_summary);
    layout->addWidget(m_changes, 2);
    layout->addLayout(buttons);

    // Connected before selectRow(0) at the end of the constructor, so that this first selection
    // already fills the lower table and the summary.
    connect(m_versions, &QTableWidget::itemSelectionChanged, this, &VersionsDialog::showChanges);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_restore, &QPushButton::clicked, this, [this] {
        const int row = m_versions->currentRow();
        if (row < 0 || !m_restoreAction)
            return;
        // The bytes are read from the history at the moment of the click. If the callback returns
        // false the window stays open with the same selection, and the user can try again.
        if (m_restoreAction(m_browser.rows()[static_cast<std::size_t>(row)].version.number, m_browser.content(row)))
            accept();
    });
    if (!rows.empty())
        m_versions->selectRow(0);
}

void VersionsDialog::showChanges()
{
    const int row = m_versions->currentRow();
    // Emptied before anything can fail, so that the early returns below never leave another
    // version's differences on view.
    m_changes->setRowCount(0);
    m_restore->setEnabled(row >= 0);
    if (row < 0) {
        showCells({});
        return;
    }
    std::vector<Change> changes;
    // The version is read again from the history here, so this can fail even for a listed row. The
    // error text then takes the place of the summary, and restoring is disabled because it needs
    // the same bytes.
    try {
        changes = m_browser.changes(row);
    } catch (const base::Error& e) {
        m_summary->setText(e.userText());
        m_restore->setEnabled(false);
        showCells({});
        return;
    }
    // Only changes with a positive row and column have a place in the grid; the others appear just
    // in the lower table. The column goes first: row 3, column 2 becomes QPoint(2, 3).
    QSet<QPoint> cells;
    for (const Change& c : changes) {
        if (c.row > 0 && c.col > 0)
            cells.insert(QPoint(c.col, c.row));
    }
    showCells(cells);
    const int number = m_browser.rows()[static_cast<std::size_t>(row)].version.number;
    m_summary->setText(changes.empty()
                           ? QStringLiteral("La versione %1 è uguale all'attuale.").arg(number)
                           : QStringLiteral("Versione %1: %2 differenze dall'attuale.").arg(number).arg(changes.size()));
    m_changes->setRowCount(static_cast<int>(changes.size()));
    for (int r = 0; r < static_cast<int>(changes.size()); ++r) {
        const Change& c = changes[static_cast<std::size_t>(r)];
        m_changes->setItem(r, 0, item(c.place));
        auto* before = item(c.before);
        auto* after = item(c.after);
        before->setBackground(QColor(255, 228, 225));
        after->setBackground(QColor(226, 244, 226));
        m_changes->setItem(r, 1, before);
        m_changes->setItem(r, 2, after);
    }
    m_changes->resizeColumnsToContents();
}

void VersionsDialog::showCells(const QSet<QPoint>& cells)
{
    // Stored before the signal, so that a slot calling shownCells() already gets the new set.
    m_shownCells = cells;
    emit changedCellsShown(cells);
}

void VersionsDialog::done(int result)
{
    // accept() and reject() both end in done(), so clearing the highlight here covers every
    // result, a restore as well as a plain close.
    showCells({});
    QDialog::done(result);
}

} // namespace history::ui
