#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "forms/field_def.h"

namespace forms {

/// One version of the S.I. 1A questionnaire, shown as one page of the form.
struct Si1aPage
{
    QString title;                  // "COMUNI", "UNIONE COMUNI", "COMUNITA' MONTANE"
    QString templateName;           // its report template
    std::vector<FieldDef> fields;   // in the order of the page
    QString codePrefix;             // "x2CodEnte": the member municipalities; empty for none
    int codeColumns = 0;            // columns of the grid of codes (50 / columns rows)
    std::size_t codesAfterField = 0; // the grid stands after this many fields
    std::size_t codesPrintedAfter = 0; // the codes are printed after this many fields
    QStringList codeNote;           // the lines of the note beside the codes

    static constexpr int CODE_COUNT = 50;
    QString codeKey(int i) const { return codePrefix + QString::number(i); } // 1 .. 50
};

/// The three versions in the order of their page buttons: municipality, union, mountain
/// community.
const std::vector<Si1aPage>& si1aPages();

} // namespace forms
