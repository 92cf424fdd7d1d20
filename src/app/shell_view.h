#pragma once

#include <optional>

#include <QDate>
#include <QString>

namespace app {

/// What the main-window logic asks of the main window itself (the widgets around the item
/// windows). The real window implements it; tests use a fake that records the calls.
class ShellView
{
public:
    virtual ~ShellView() = default;

    /// Embeds the information panel in the work area and shows it.
    virtual void showInformationPanel() = 0;
    virtual void hideInformationPanel() = 0;
    /// Second and third status-bar panels: today's date and "AMM.NE/ENTE: " + `ente`.
    virtual void showStatus(const QString& ente, const QDate& today) = 0;
    /// Selects a node of the index tree (absolute index) without opening it.
    virtual void selectTreeNode(int nodeIndex) = 0;
    /// Closes the main window; the exit flow then runs as for any close.
    virtual void closeMainWindow() = 0;
    /// The modal calculator "Calcolatrice", starting from 0: the result, or nothing when
    /// the user cancelled.
    virtual std::optional<double> runCalculator() = 0;
};

} // namespace app
