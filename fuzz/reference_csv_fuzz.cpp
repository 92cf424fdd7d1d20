// libFuzzer target of the reference CSV reader: any bytes give records or a
// base::Error, never a crash; every record given passes the checks the reader promises.
#include "fuzz_support.h"

#include "base/error.h"
#include "store/reference_csv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    try {
        for (const store::InstitutionRecord& r : store::ReferenceCsv::parseInstitutions(bytes, QStringLiteral("fuzz.csv"))) {
            if (r.name.isEmpty() || (r.cadastralCode.isEmpty() && r.code.isEmpty()))
                std::abort();
        }
    } catch (const base::Error&) {
    }
    try {
        for (const store::AmountRecord& r : store::ReferenceCsv::parseAmounts(bytes, QStringLiteral("fuzz.csv"))) {
            if (!(r.amount >= 0.0) || r.categoryCode.size() != 6 || r.itemCode.size() != 3)
                std::abort();
        }
    } catch (const base::Error&) {
    }
    return 0;
}
