#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "grid/workbook.h"

namespace templatetest {

/// The path of a shipped template ("Tab1" -> <program folder>/Tab1.vts).
QString shippedPath(const QString &stem);
/// A fresh copy of a shipped template, to change in a test.
std::unique_ptr<grid::Workbook> load(const QString &stem);
/// The shipped template, read once per test program; never changed.
const grid::Workbook &shipped(const QString &stem);

/// Every template the build ships, the refused Table 10 included.
const std::vector<QString> &allStems();

/// A category of the source list (resources/templates/data/qualifiche.csv).
struct Category
{
    QString code;
    QString label;
    QString group;
};
const std::vector<Category> &sourceCategories();

/// A staff table and the row of its first category; category k (1 to 44) sits in row
/// firstRow + k - 1.
struct StaffTable
{
    const char *stem;
    int firstRow;
};
const std::vector<StaffTable> &staffTables();

/// A cell, (row, column) from 1, for the messages of failed expectations.
QString at(const QString &stem, int row, int col);

} // namespace templatetest
