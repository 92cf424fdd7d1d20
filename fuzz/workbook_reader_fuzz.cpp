// libFuzzer target of the .vts reader: any bytes either give valid workbook data or a
// WorkbookError, never a crash, a hang or unbounded memory; what is read loads into a
// workbook and calculates, and is written and read back to the same data (the writer
// never refuses what the reader accepted).
#include "fuzz_support.h"

#include "grid/vts_reader.h"
#include "grid/vts_writer.h"
#include "grid/workbook.h"
#include "grid/workbook_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    grid::WorkbookData read;
    try {
        read = grid::parseVts(fuzz::bytesOf(data, size), QStringLiteral("fuzz.vts"));
    } catch (const grid::WorkbookError&) {
        return 0;
    }
    try {
        grid::Workbook workbook;
        workbook.setData(read);
        workbook.Recalc();
        const grid::WorkbookData again = grid::parseVts(grid::serializeVts(read), QStringLiteral("fuzz.vts"));
        if (!(again == read))
            std::abort();
        (void)grid::serializeVts(workbook.data());
    } catch (const grid::WorkbookError&) {
        std::abort();
    }
    return 0;
}
