#pragma once

#include <QString>
#include <vector>

#include "source_table.h"

namespace templates {

/// A staff category: the row label (column 1) and six-character code (column 2) of
/// every staff table, and the group it belongs to.
struct Category
{
    QString code;
    QString label;
    QString group;
};

/// A block of data columns under one heading: one column, or a pair (men, women).
struct ColumnBlock
{
    int first = 0;
    int last = 0;
    QString code;
    QString label;
    QString group;
    bool total = false; // a formula column of the builder, not typed by the user

    bool pair() const { return last == first + 1; }
};

/// The readable sources of the templates (the data/ folder beside the generator).
class TemplateSources
{
public:
    explicit TemplateSources(QString dir);

    SourceTable table(const QString &name, const QStringList &columns) const;
    /// The 44 staff categories in row order; throws base::Error unless there are exactly
    /// 44 with distinct six-character codes.
    const std::vector<Category> &categories() const;
    /// A columns file ("colonne;codice;intestazione;gruppo"): blocks that follow each
    /// other from column 3 without gaps; throws base::Error otherwise.
    std::vector<ColumnBlock> columns(const QString &name) const;
    /// Title and subtitle of a table (titoli.csv).
    QString title(const QString &stem) const;
    QString subtitle(const QString &stem) const;

private:
    QString m_dir;
    std::vector<Category> m_categories;
};

} // namespace templates
