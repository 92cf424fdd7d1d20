// The inspector on files that are not transmission files, of growing size: lines that
// are all faults (empty lines) and lines that read as the widest record, each full of
// faulty fields. The time grows as the file does, and the "kept" counters (findings
// listed, fields of the records kept) stay put:
//   build/release/RUOLA2016/inspect_bench
#include <benchmark/benchmark.h>

#include <QByteArray>

#include "inspect/transmission_inspector.h"
#include "layouts/record_layouts.h"

namespace {

const QString NAME = QStringLiteral("Export_H501_05032017.txt");

void inspectAndCount(benchmark::State& state, const QByteArray& bytes)
{
    inspect::Inspection in;
    for (auto _ : state) {
        in = inspect::inspectBytes(NAME, bytes);
        benchmark::DoNotOptimize(in);
    }
    qint64 fields = 0;
    for (const inspect::ParsedFile& file : in.files) {
        for (const inspect::ParsedRecord& r : file.records)
            fields += static_cast<qint64>(r.fields.size());
    }
    state.counters["findings_kept"] = double(in.findings.size());
    state.counters["fields_kept"] = double(fields);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_InspectEmptyLines(benchmark::State& state)
{
    QByteArray bytes;
    for (qint64 i = 0; i < state.range(0) * 1024 * 1024 / 2; ++i)
        bytes += "\r\n";
    inspectAndCount(state, bytes);
}
BENCHMARK(BM_InspectEmptyLines)->Arg(1)->Arg(6)->Arg(60)->Unit(benchmark::kMillisecond);

void BM_InspectWidestRecords(benchmark::State& state)
{
    const layouts::RecordLayout* widest = nullptr;
    std::size_t most = 0;
    for (const layouts::RecordLayout& l : layouts::recordLayouts(layouts::TransmissionFile::Account)) {
        const std::size_t fields = l.fields.size() + (l.items ? l.items->fields.size() * l.items->count : 0);
        if (fields > most) {
            most = fields;
            widest = &l;
        }
    }
    const QByteArray record = (widest->type + QString(widest->length - widest->type.size(), u'1')).toLatin1() + "\r\n";
    QByteArray bytes = QByteArray(layouts::FILE_VERSION_TEXT) + "\r\nCOMUNE DI PROVA\r\n05/03/2017\r\nBEGIN\r\n";
    while (bytes.size() < state.range(0) * 1024 * 1024)
        bytes += record;
    inspectAndCount(state, bytes + "END\r\n");
}
BENCHMARK(BM_InspectWidestRecords)->Arg(1)->Arg(6)->Arg(60)->Unit(benchmark::kMillisecond);

} // namespace
