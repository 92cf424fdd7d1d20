#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "base/program_folder.h"
#include "forms/report_variables.h"

namespace forms {

/// A report layout: UTF-8 HTML (as Qt's rich-text engine reads it) with placeholders that
/// name report variables:
///
///   [NAME]              the value, HTML-escaped, line breaks as <br>
///   [NAME|SI|NO|...]    the item whose position (from 0) is the value; nothing for -1 or
///                       a value beyond the last item
///   [NAME|S=SI|*=NO]    the first item whose key equals the value's text, or whose key is
///                       "*"; nothing for no match
///   [NAME@20]           the 20th character of the value (from 1); nothing beyond its end;
///                       may be followed by items: [TABCOMP@20|S=SI|*=NO]
///
/// A placeholder of a variable that is not set gives nothing. Items are template text and
/// are inserted as written. Any other text, brackets included, stays as it is.
class ReportTemplate
{
public:
    explicit ReportTemplate(QString html);

    /// The template file of the program folder, or nothing when it is missing or cannot
    /// be read.
    static std::optional<ReportTemplate> load(const base::ProgramFolder& folder, const QString& fileName);

    QString fill(const ReportVariables& variables) const;
    /// The names of every placeholder, in order of appearance, each once.
    QStringList variableNames() const;

private:
    QString m_html;
};

} // namespace forms
