/*
 * Shows transmission files in a modal viewer and lets a field there lead back to the table cell it
 * came from. The menu action and the transmission dialog both end in view(), which reads the file
 * and hands the result to runFileViewer(). The viewer's callback just records the cell and closes
 * the window; the jump to the table follows after exec() has returned.
 */
#include "program/ui/inspect_wiring.h"

#include <QFileDialog>
#include <QAction>

#include "app/main_window_logic.h"
#include "base/error.h"
#include "checks/location.h"
#include "inspect/folder_options.h"
#include "inspect/transmission_inspector.h"
#include "inspect/ui/inspect_window.h"
#include "transmit/ui/transmit_dialog.h"

namespace program {

FileViewer::FileViewer(Context& context, app::ui::MainWindow& main, transmit::ui::TransmitDialog& transmission)
    : m_context(context)
    , m_main(main)
{
    // The dialog passes itself as the window to sit over. The callback holds this object's
    // address, so it must not be called after the object is destroyed.
    transmission.setView([this, &transmission](const QString& archive) { view(archive, &transmission); });
    QAction* action = main.addUtilityAction(QStringLiteral("Visualizza file..."), QStringLiteral("mnuVisualizzaFile"));
    QObject::connect(action, &QAction::triggered, &main, [this] {
        const QString path =
            QFileDialog::getOpenFileName(&m_main, QStringLiteral("Visualizza file"), m_context.folder.dir(),
                                         QStringLiteral("File di trasmissione (Export_*.txt *.zip);;Tutti i file (*)"));
        if (!path.isEmpty())
            view(path, &m_main);
    });
}

FileViewer::~FileViewer() = default;

void FileViewer::view(const QString& path, QWidget* over)
{
    const inspect::InspectOptions options = inspect::folderInspectOptions(
        m_context.folder, m_context.reference,
        [this](const QString& note) { m_context.prompter.message(note, base::Prompter::Icon::Warning); });
    inspect::ui::InspectWindow window(over);
    runFileViewer(window, path, inspect::inspectPath(path, options), m_main.logic());
}

bool runFileViewer(inspect::ui::InspectWindow& window, const QString& path, inspect::Inspection inspection,
                   app::MainWindowLogic& logic)
{
    // Stays empty when the viewer is closed without a cell being picked; the function then returns
    // false and openLocation() is not called.
    std::optional<checks::CellRef> chosen;
    QString table;
    window.setOpenCell([&window, &chosen, &table](const QString& stem, int row, int col) {
        table = stem;
        chosen = checks::CellRef{row, col};
        window.accept();
    });
    window.showInspection(path, std::move(inspection));
    window.exec();
    // The window belongs to the caller and the callback refers to locals of this function, so it
    // is taken out before they go.
    window.setOpenCell({});
    // The table opens once the viewer is closed: it asks about the item shown first.
    return chosen && logic.openLocation(checks::Location::inTable(table, {*chosen}));
}

} // namespace program
