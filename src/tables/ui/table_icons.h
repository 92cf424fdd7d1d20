#pragma once

#include <QIcon>

namespace tables::ui {

/// The pictures of the table window's toolbar, drawn when first needed.
enum class TableIcon { Save, Print, Excel, Charts, Help, Checks, Close, Import, ContractCode, Versions };
QIcon tableIcon(TableIcon which);

} // namespace tables::ui
