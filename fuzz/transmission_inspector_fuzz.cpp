// libFuzzer target of the transmission file inspector: any bytes as an account file, a
// report file or an archive give records and findings, never a crash or a hang.
#include "fuzz_support.h"

#include "inspect/transmission_inspector.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    inspect::InspectOptions options;
    options.maxFileSize = 4 * 1024 * 1024;
    // A report file is told from an account file by its first record when its name does
    // not say so.
    const QString name = QStringLiteral("Export_H501_05032017.txt");
    // Archives are read from a file (the ZIP reader takes a path); text files as bytes.
    const inspect::Inspection in = bytes.startsWith("PK")
                                       ? inspect::inspectPath(fuzz::writeInput(bytes, QStringLiteral("fuzz.zip")), options)
                                       : inspect::inspectBytes(name, bytes, options);
    for (const inspect::ParsedFile& file : in.files) {
        for (const inspect::ParsedRecord& r : file.records) {
            for (const inspect::ParsedField& f : r.fields) {
                if (f.start < 1 || f.width < 0 || f.raw.size() > f.width)
                    std::abort();
            }
        }
    }
    if (in.valid() != in.findings.empty())
        std::abort();
    return 0;
}
