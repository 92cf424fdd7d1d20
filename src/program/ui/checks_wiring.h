#pragma once

#include <memory>

#include "app/ui/main_window.h"
#include "program/ui/context.h"

namespace checks {
class CheckRunner;
namespace ui {
class FindingsDialog;
}
} // namespace checks
namespace net {
class Mailer;
}
namespace transmit::ui {
class TransmitDialog;
}
namespace app {
class TransmissionEngine;
}
namespace grid {
class WorkbookCache;
}

namespace program {

/// "Segnalazioni e Incongruenze" and "Trasmissione dati": the check run over the saved
/// tables with its findings window, and the transmission dialog over the builder, which
/// reads the flags of the last check run and offers to send the archive it built.
class ChecksAndTransmission
{
public:
    ChecksAndTransmission(Context& context, app::ui::MainWindow& main, net::Mailer& mailer);
    ~ChecksAndTransmission();

    transmit::ui::TransmitDialog& transmitDialog() { return *m_transmitDialog; }

private:
    /// The findings window, built when a check run or a complete check first reports: many
    /// sessions run none, and every start would pay for it.
    checks::ui::FindingsDialog& findings();

    Context& m_context;
    app::ui::MainWindow& m_main;
    /// The saved workbooks, read once for the check run and the build of one "Crea File".
    std::unique_ptr<grid::WorkbookCache> m_workbooks;
    std::unique_ptr<checks::ui::FindingsDialog> m_findings;
    std::unique_ptr<checks::CheckRunner> m_checkRunner;
    std::unique_ptr<transmit::ui::TransmitDialog> m_transmitDialog;
    std::unique_ptr<app::TransmissionEngine> m_transmission;
};

} // namespace program
