#pragma once

#include <QString>
#include <QTextStream>

#include "batch/worker_pool.h"

namespace batch {

/// Shows a batch's progress on standard error. On a terminal: one line redrawn in place,
/// fitted to the terminal's width, with a bar, entities done out of the total, failures so
/// far and the time left. Elsewhere (a file, a pipe, a job scheduler's log): one plain line
/// per entity as it finishes, never a control character.
class ProgressView
{
public:
    ProgressView(QTextStream& err, bool terminal, int width);

    void show(const Progress& progress);
    /// Clears the terminal's progress line before other output.
    void finish();

    /// The line drawn on a terminal, exactly `width` characters or fewer.
    static QString barLine(const Progress& progress, int width);
    /// The plain line written when an entity finishes.
    static QString entityLine(const Progress& progress);

private:
    QTextStream& m_err;
    bool m_terminal;
    int m_width;
    bool m_drawn = false;
};

} // namespace batch
