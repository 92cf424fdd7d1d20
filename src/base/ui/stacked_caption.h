#pragma once

#include <QString>

namespace base::ui {

/// A toolbar caption of more than one word on two lines under its picture, broken at the
/// blank nearest its middle; a short caption (under 12 characters) or a single word as it
/// is. Keeps the toolbars of small screens whole.
QString stackedCaption(const QString& caption);

} // namespace base::ui
