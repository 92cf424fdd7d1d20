// libFuzzer entry point: any bytes given to the .vts reader either give valid workbook
// data or a WorkbookError, never a crash, a hang or unbounded memory; what is read loads
// into a workbook and calculates, and is written and read back to the same data.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "grid/vts_reader.h"
#include "grid/vts_writer.h"
#include "grid/workbook.h"
#include "grid/workbook_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const grid::WorkbookData read = grid::parseVts(bytes, QStringLiteral("fuzz.vts"));
        grid::Workbook workbook;
        workbook.setData(read);
        workbook.Recalc();
        const grid::WorkbookData again = grid::parseVts(grid::serializeVts(read), QStringLiteral("fuzz.vts"));
        if (!(again == read))
            std::abort();
    } catch (const grid::WorkbookError&) {
    }
    return 0;
}
