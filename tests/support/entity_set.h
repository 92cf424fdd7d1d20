#pragma once

#include <vector>

#include <QString>

namespace testsupport {

/// What is wrong in a generated entity.
enum class EntityFault {
    None,
    Findings,     // a fund of Table 15.2 that does not add up: a finding that does not block
    Blocking,     // a row of Table 18 whose shares do not reach 100: a blocking finding
    DamagedTable, // Table 7 is no workbook at all: the check run cannot read it
};

/// The fault the entity at `index` (from 0) of a set with faults gets: one in ten of each
/// kind, spread over the set; none when the set has no faults.
EntityFault entityFault(int index, bool faults);

struct GeneratedEntity
{
    QString folder;
    QString name; // ENTE
    QString code; // BELFIORE
    EntityFault fault = EntityFault::None;
};

/// Writes one complete return (the survey dataset) per element of `faults`, each of a
/// different municipality, into the sub-folders "ente001", "ente002", ... of `dir`: each
/// its own name, Belfiore code and survey code from the institutions table of
/// `installDir`, and its fault. Throws base::Error when the table has too few
/// municipalities or a file cannot be written.
std::vector<GeneratedEntity> writeEntitySet(const QString& dir, const std::vector<EntityFault>& faults,
                                            const QString& installDir);

} // namespace testsupport
