// libFuzzer target of the settings reader: any bytes as a settings file (Ente.ini,
// SI2.ini) are read by IniFile and every key of the survey state is taken from it as the
// program loads it; nothing may crash, a value read is never a line with a break, and a
// file the reader refuses is refused with the program's own error.
#include "fuzz_support.h"

#include <memory>

#include "base/error.h"
#include "store/ini_file.h"
#include "store/survey_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = fuzz::writeInput(fuzz::bytesOf(data, size), QStringLiteral("Ente.ini"));
    std::unique_ptr<store::IniFile> read;
    try {
        read = std::make_unique<store::IniFile>(path);
    } catch (const base::Error&) {
        return 0;
    }
    const store::IniFile& ini = *read;
    store::SurveyState state;
    for (const store::KeyDef& key : store::SurveyState::keys()) {
        const std::optional<QString> text = ini.value(key.section, key.name);
        if (!text)
            continue;
        if (text->contains(QLatin1Char('\n')))
            std::abort();
        state.setValue(key, store::SurveyState::parseStored(key, *text));
        (void)state.storedText(key);
    }
    return 0;
}
