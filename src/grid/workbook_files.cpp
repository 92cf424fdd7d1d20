/*
 * Loads, saves and replaces the whole content of a workbook. Reading and setData both end in
 * replaceData, which installs data and formula engine together, or puts both back if calculation
 * fails. Parsing and validation come before that step, so a failure there leaves the workbook
 * untouched. Listeners get a single reset once the new content is complete.
 */
#include <QFileInfo>
#include <utility>

#include "grid/formula_engine.h"
#include "grid/vts_reader.h"
#include "grid/vts_writer.h"
#include "grid/workbook.h"
#include "grid/workbook_listener.h"
#include "grid/xlsx_exporter.h"

namespace grid {

void Workbook::notifyReset()
{
    for (WorkbookListener* l : m_listeners)
        l->workbookReset();
}

void Workbook::ReadWorkbook(const QString& path, int& fileType)
{
    ReadWorkbookBytes(readVtsBytes(path), path);
    // Set only after a successful read; when reading throws, the caller's value stays as it was.
    fileType = FILE_TYPE_VTS;
}

void Workbook::ReadWorkbookBytes(const QByteArray& bytes, const QString& path)
{
    auto engine = std::make_unique<FormulaEngine>();
    WorkbookData data = parseVts(bytes, path, engine.get());
    // The engine handed to parseVts goes along with the data, so replaceData does not call
    // loadEngine for it.
    replaceData(std::move(data), damagedWorkbookMessage(path, QStringLiteral("formule che non si possono calcolare")),
                std::move(engine));
}

void Workbook::ReadWorkbook(const QString& path)
{
    int fileType = 0;
    ReadWorkbook(path, fileType);
}

void Workbook::WriteWorkbook(const QString& path, int fileType) const
{
    if (fileType == FILE_TYPE_VTS) {
        writeVtsFile(m_data, path);
        return;
    }
    if (fileType == FILE_TYPE_XLSX) {
        exportXlsx(m_data, path);
        return;
    }
    throw WorkbookError(QStringLiteral("Impossibile salvare il file %1: formato %2 non previsto.")
                            .arg(QFileInfo(path).fileName())
                            .arg(fileType));
}

void Workbook::clear()
{
    m_data = WorkbookData();
    m_engine->clear();
    notifyReset();
}

void Workbook::setData(const WorkbookData& data)
{
    // findProblem does not look at formulas; those that fail surface in replaceData, under the
    // second message.
    if (const std::optional<QString> problem = data.findProblem())
        throw WorkbookError(QStringLiteral("Dati della tabella non validi: %1.").arg(*problem));
    replaceData(data, QStringLiteral("Dati della tabella non validi: formule che non si possono calcolare."));
}

void Workbook::replaceData(WorkbookData data, const QString& failure, std::unique_ptr<FormulaEngine> loaded)
{
    // Remembered now because the move below leaves `loaded` null, and a later test of it would
    // load the engine a second time.
    const bool isLoaded = loaded != nullptr;
    WorkbookData oldData = std::exchange(m_data, std::move(data));
    std::unique_ptr<FormulaEngine> oldEngine =
        std::exchange(m_engine, isLoaded ? std::move(loaded) : std::make_unique<FormulaEngine>());
    // The listeners hear of the whole new content once, below.
    std::vector<WorkbookListener*> listeners;
    // The member list is empty while the engine loads and calculates, so notifications sent
    // through it reach nobody. Both the success and the failure path must swap it back.
    listeners.swap(m_listeners);
    try {
        if (!isLoaded)
            loadEngine();
        // Without autoRecalc the cell values stay as they came in the data.
        if (m_data.autoRecalc)
            recalculate(true);
    } catch (const std::exception&) {
        // The engine's own failures (texts in English) stop here: the workbook keeps
        // what it had and the caller hears that the data is damaged.
        m_data = std::move(oldData);
        m_engine = std::move(oldEngine);
        listeners.swap(m_listeners);
        throw WorkbookError(failure);
    }
    listeners.swap(m_listeners);
    notifyReset();
}

} // namespace grid
