#pragma once

namespace forms {

/// The blinking of a form's legend bar, driven by a one-second timer: the legend turns
/// dark at the fourth tick and back to its colour at the fifth, when the count starts
/// over, so it is dark for one second in every five.
class LegendBlink
{
public:
    /// Counts one tick of the timer; returns whether the legend is dark now.
    bool tick();
    bool isDark() const { return m_dark; }

private:
    int m_ticks = 0;
    bool m_dark = false;
};

} // namespace forms
