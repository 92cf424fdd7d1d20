#pragma once

#include <QString>

namespace store {

/// Puts the complete file `source` in the place of `target` in one step (a rename in
/// the same folder), so that `target` is always either the old file or the new one.
/// Throws base::Error when the rename fails; `source` is then left where it was.
void replaceFile(const QString& source, const QString& target);

} // namespace store
