#pragma once

#include <QDialog>
#include <QPoint>
#include <QSet>
#include <functional>

#include "history/versions_browser.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace history::ui {

/// "Versioni precedenti": the kept versions of one file (time, cause, user, places that
/// differ from now), and for the chosen one the differing places side by side. "Ripristina
/// questa versione" hands the version's number and bytes to `restore`, which puts them back through
/// the program's own save; the window closes when it succeeds.
class VersionsDialog : public QDialog
{
    Q_OBJECT
public:
    VersionsDialog(const VersionsBrowser& browser, std::function<bool(int, const QByteArray&)> restore,
                   QWidget* parent = nullptr);

    QTableWidget* versionsTable() const { return m_versions; }
    QTableWidget* changesTable() const { return m_changes; }
    QPushButton* restoreButton() const { return m_restore; }
    /// The cells of the last changedCellsShown(), for a grid connected after the window was
    /// made (it shows the newest version from the start).
    const QSet<QPoint>& shownCells() const { return m_shownCells; }
    void done(int result) override;

signals:
    /// The cells (x the column, y the row) where the chosen version differs from now, for
    /// the grid to highlight; an empty set when no version is chosen and when the window
    /// closes.
    void changedCellsShown(const QSet<QPoint>& cells);

private:
    void showChanges();
    void showCells(const QSet<QPoint>& cells);

    const VersionsBrowser& m_browser;
    std::function<bool(int, const QByteArray&)> m_restoreAction;
    QTableWidget* m_versions = nullptr;
    QTableWidget* m_changes = nullptr;
    QLabel* m_summary = nullptr;
    QPushButton* m_restore = nullptr;
    QSet<QPoint> m_shownCells;
};

} // namespace history::ui
