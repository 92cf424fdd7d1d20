#pragma once

#include <QString>

namespace store {
class ReferenceDb;
}

namespace app {

class FolderAccess;

/// Replaces the folder's reference amounts (Iu.dat) with those of an official CSV list, for
/// both programs. `open`, when given, is the program's connection to the reference tables:
/// it is closed first, so that the file can be replaced, and opened again whatever happens.
/// Returns the number of amounts loaded. Throws base::Error with every reason, the old
/// table then as it was; the access must write.
int loadReferenceAmounts(FolderAccess& access, const QString& csvPath, store::ReferenceDb* open = nullptr);

} // namespace app
