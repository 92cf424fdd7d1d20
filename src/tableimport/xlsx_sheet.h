#pragma once

#include "tableimport/package_reader.h"
#include "tableimport/sheet_file.h"

namespace tableimport {

/// Whether the package is an Office Open XML one (it has its relationships at the root).
bool isOpenXmlPackage(const PackageReader &package);

/// The first worksheet of an Office Open XML workbook, found as the format defines it:
/// the root relationships name the workbook part, the workbook's relationships name its
/// sheets, and the first sheet of the workbook's list whose relationship is a worksheet is
/// read. A relationship's target is a path from the folder of the part that holds it, or
/// from the package root when it starts with '/'. Besides the relationships and the
/// workbook, only that sheet is inflated, then the shared strings when a cell uses them
/// (only the strings used are kept) and the styles when a cell holds a number (to tell
/// dates). Texts come from shared strings, inline strings and formula results, with the
/// format's "_xHHHH_" escapes read back. Throws base::Error naming the file when the
/// package is damaged, is no workbook or has no worksheet.
SheetFile readXlsxSheet(PackageReader &package);

} // namespace tableimport
