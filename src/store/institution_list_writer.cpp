#include "store/institution_list_writer.h"

#include <algorithm>
#include <xlsxwriter.h>

#include <QFile>
#include <QFileInfo>

#include "base/error.h"
#include "base/safe_file.h"

namespace store {

namespace {

constexpr double CODE_COLUMN_WIDTH = 16;
constexpr double NAME_COLUMN_WIDTH = 70;

QByteArray utf8(const QString& text)
{
    return text.toUtf8();
}

} // namespace

void InstitutionListWriter::write(const QList<InstitutionRecord>& rows, const QString& target)
{
    const QFileInfo info(target);
    const QString failure = QStringLiteral("Impossibile scrivere il file ") + info.fileName() +
                            QStringLiteral(" nella cartella ") + info.absolutePath() + QLatin1Char('.');
    base::SafeFile file(target, base::FileAccess::Shared);

    QList<InstitutionRecord> sorted = rows;
    std::stable_sort(sorted.begin(), sorted.end(), [](const InstitutionRecord& a, const InstitutionRecord& b) {
        const int byName = a.name.compare(b.name, Qt::CaseInsensitive);
        return byName != 0 ? byName < 0 : a.cadastralCode < b.cadastralCode;
    });

    const QByteArray path = QFile::encodeName(file.temporaryPath());
    lxw_workbook* workbook = workbook_new(path.constData());
    if (!workbook)
        throw base::Error(failure);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Istituzioni");
    lxw_format* heading = workbook_add_format(workbook);
    format_set_bold(heading);
    format_set_bottom(heading, LXW_BORDER_THIN);
    lxw_format* yellow = workbook_add_format(workbook);
    format_set_pattern(yellow, LXW_PATTERN_SOLID);
    format_set_bg_color(yellow, LXW_COLOR_YELLOW);
    lxw_format* yellowHeading = workbook_add_format(workbook);
    format_set_pattern(yellowHeading, LXW_PATTERN_SOLID);
    format_set_bg_color(yellowHeading, LXW_COLOR_YELLOW);
    format_set_bold(yellowHeading);
    format_set_bottom(yellowHeading, LXW_BORDER_THIN);

    worksheet_set_column(sheet, 0, 1, CODE_COLUMN_WIDTH, nullptr);
    worksheet_set_column(sheet, 2, 2, NAME_COLUMN_WIDTH, nullptr);
    worksheet_write_string(sheet, 0, 0, "Codice Belfiore", heading);
    worksheet_write_string(sheet, 0, 1, "Codice IGOP", yellowHeading);
    worksheet_write_string(sheet, 0, 2, "Denominazione", heading);
    lxw_row_t row = 1;
    for (const InstitutionRecord& r : sorted) {
        // Codes stay text: a survey code may begin with zeros.
        if (!r.cadastralCode.isEmpty())
            worksheet_write_string(sheet, row, 0, utf8(r.cadastralCode).constData(), nullptr);
        if (!r.code.isEmpty())
            worksheet_write_string(sheet, row, 1, utf8(r.code).constData(), yellow);
        worksheet_write_string(sheet, row, 2, utf8(r.name).constData(), nullptr);
        ++row;
    }
    worksheet_freeze_panes(sheet, 1, 0);
    worksheet_autofilter(sheet, 0, 0, row - 1, 2);
    worksheet_ignore_errors(sheet, LXW_IGNORE_NUMBER_STORED_AS_TEXT, "B:B");

    if (workbook_close(workbook) != LXW_NO_ERROR)
        throw base::Error(failure);
    file.commitWritten();
}

} // namespace store
