#include "cli/session.h"

#include "store/contract_info.h"
#include "store/entity_settings.h"

namespace cli {

Session::Session(const base::ProgramFolder& folder, base::Prompter& /*prompter*/)
    : m_installation(store::InstallationSettings::load(folder))
    , m_reference(folder)
{
    store::LoadEntitySettings(m_state, folder, m_installation);
    store::LoadContractInfo(m_state, folder);
    m_reference.open();
}

} // namespace cli
