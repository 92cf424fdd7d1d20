/*
 * Counts ticks, turning dark at four and light again at five, then restarts.
 */
#include "forms/legend_blink.h"

namespace forms {

bool LegendBlink::tick()
{
    ++m_ticks;
    if (m_ticks == 4) {
        m_dark = true;
    } else if (m_ticks >= 5) {
        m_dark = false;
        m_ticks = 0;
    }
    return m_dark;
}

} // namespace forms
