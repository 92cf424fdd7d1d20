// libFuzzer target of the ZIP reader: any bytes as an archive give its entries or a
// base::Error, never a crash, and no entry above the size cap is returned.
#include "fuzz_support.h"

#include "base/error.h"
#include "base/zip_archive.h"

namespace {

constexpr qint64 ENTRY_CAP = 1024 * 1024;

/// The one call under test; the reader's signature lives here only.
QList<base::ZipEntryData> readArchive(const QString& path)
{
    return base::readZip(path, ENTRY_CAP);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = fuzz::writeInput(fuzz::bytesOf(data, size), QStringLiteral("fuzz.zip"));
    try {
        for (const base::ZipEntryData& entry : readArchive(path)) {
            if (entry.data.size() > ENTRY_CAP)
                std::abort();
        }
    } catch (const base::Error&) {
    }
    return 0;
}
