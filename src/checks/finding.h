#pragma once

#include <vector>

#include <QString>

#include "checks/location.h"

namespace checks {

/// One line of the findings list. A blocking finding stops the transmission unless the
/// user insists; a report finding (tables 18, 19, 20) bars the report data.
struct Finding
{
    QString text;
    bool blocking = false;
    bool report = false;
    /// Where the finding points; beside the text, never part of it.
    Location where = {};

    friend bool operator==(const Finding&, const Finding&) = default;
};

using Findings = std::vector<Finding>;

} // namespace checks
