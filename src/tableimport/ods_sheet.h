#pragma once

#include "tableimport/package_reader.h"
#include "tableimport/sheet_file.h"

namespace tableimport {

/// The first table of an OpenDocument spreadsheet, from its content part alone (read up
/// to the end of that table). Repeated cells and rows count as many cells and rows, the
/// cells a merged cell covers count as cells (empty ones), and a merged cell gives its
/// range. A cell's text is its paragraphs, one line each, without its comments. Throws
/// base::Error naming the file when the package is damaged or its text, unfolded, passes
/// the package reader's cap.
SheetFile readOdsSheet(PackageReader &package);

} // namespace tableimport
