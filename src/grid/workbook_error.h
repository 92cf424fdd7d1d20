#pragma once

#include "base/error.h"

namespace grid {

/// A workbook file could not be read or written, or a cell address lies outside the
/// sheet. The text is the Italian message for the user and names the file when there is
/// one. Nothing was changed when it is thrown.
class WorkbookError : public base::Error
{
public:
    using base::Error::Error;
};

} // namespace grid
