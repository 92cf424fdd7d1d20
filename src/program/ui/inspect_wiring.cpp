#include "program/ui/inspect_wiring.h"

#include <QFileDialog>
#include <QMenu>

#include "app/main_window_logic.h"
#include "base/error.h"
#include "grid/workbook_cell_source.h"
#include "inspect/transmission_inspector.h"
#include "inspect/ui/inspect_window.h"
#include "store/catalogue.h"
#include "tables/ui/sheet_view.h"
#include "tables/ui/table_window.h"
#include "transmit/ui/transmit_dialog.h"

namespace program {

FileViewer::FileViewer(Context& context, app::ui::MainWindow& main, transmit::ui::TransmitDialog& transmission)
    : m_context(context)
    , m_main(main)
{
    transmission.setView([this, &transmission](const QString& archive) { view(archive, &transmission); });
    if (auto* tools = main.findChild<QMenu*>(QStringLiteral("mnuUtilita"))) {
        QAction* action = tools->addAction(QStringLiteral("Visualizza file..."));
        action->setObjectName(QStringLiteral("mnuVisualizzaFile"));
        QObject::connect(action, &QAction::triggered, &main, [this] {
            const QString path = QFileDialog::getOpenFileName(
                &m_main, QStringLiteral("Visualizza file"), m_context.folder.dir(),
                QStringLiteral("File di trasmissione (Export_*.txt *.zip);;Tutti i file (*)"));
            if (!path.isEmpty())
                view(path, &m_main);
        });
    }
}

FileViewer::~FileViewer() = default;

void FileViewer::view(const QString& path, QWidget* over)
{
    inspect::InspectOptions options;
    options.workbooks = grid::workbookLoader(m_context.folder);
    store::ReferenceDb& reference = m_context.reference;
    options.knownInstitution = [&reference](const QString& code) {
        try {
            return reference.institutionByCadastralCode(code).has_value();
        } catch (const base::Error&) {
            return true; // the institutions cannot be read: the code is not judged
        }
    };
    inspect::ui::InspectWindow window(over);
    std::optional<std::tuple<QString, int, int>> chosen;
    window.setOpenCell([&window, &chosen](const QString& table, int row, int col) {
        chosen = std::make_tuple(table, row, col);
        window.accept();
    });
    window.showInspection(path, inspect::inspectPath(path, options));
    window.exec();
    if (chosen)
        openCell(std::get<0>(*chosen), std::get<1>(*chosen), std::get<2>(*chosen));
}

void FileViewer::openCell(const QString& table, int row, int col)
{
    const store::TableDef* def = store::catalogue::byTableName(table);
    if (!def)
        return;
    m_main.logic().openItem(def->itemCode);
    // The table window offers no way yet to make a cell the active one: the cell is
    // brought into sight.
    if (auto* window = m_main.findChild<tables::ui::TableWindow*>(); window && window->isVisible())
        window->sheetView()->scrollToCell(row, col);
}

} // namespace program
