#pragma once

#include <QStringList>

#include "base/desktop_opener.h"

namespace testsupport {

/// A desktop opener that opens nothing: it records each path and answers `opens`.
class RecordingOpener : public base::DesktopOpener
{
public:
    explicit RecordingOpener(bool opensThem = true)
        : opens(opensThem)
    {
    }

    bool open(const QString& path) override
    {
        paths << path;
        return opens;
    }

    bool opens;
    QStringList paths;
};

} // namespace testsupport
