/*
 * Presents a workbook as a Qt table model, turning the model's indexes from 0 into the workbook's
 * rows and columns from 1. Cell values and styles are read from the workbook on each request; only
 * the row and column counts are kept here. Edits go to the workbook, and views hear of changes
 * through the listener callbacks, which are turned into model signals.
 */
#include "tables/ui/sheet_model.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <algorithm>

#include "grid/workbook.h"

namespace tables::ui {

namespace {

// Red is in the third byte from the bottom, then green, then blue: 0xFF8000 gives 255, 128, 0.
// Higher bits are ignored.
QColor rgb(grid::Rgb value)
{
    return QColor::fromRgb((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

} // namespace

SheetModel::SheetModel(grid::Workbook &workbook, QObject *parent)
    : QAbstractTableModel(parent)
    , m_wb(workbook)
    , m_rows(workbook.MaxRow())
    , m_cols(workbook.MaxCol())
{
    // The workbook must outlive the model, because the destructor calls it again to unregister.
    m_wb.addListener(this);
}

SheetModel::~SheetModel()
{
    m_wb.removeListener(this);
}

int SheetModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat, so a valid parent, being a cell, has no children.
    return parent.isValid() ? 0 : m_rows;
}

int SheetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

QVariant SheetModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const int r = index.row() + 1;
    const int c = index.column() + 1;
    switch (role) {
    case Qt::DisplayRole:
        return m_wb.CellFormattedText(r, c);
    case Qt::EditRole:
        return m_wb.CellEntry(r, c);
    case Qt::FontRole: {
        const grid::Style &style = m_wb.CellStyle(r, c);
        QString family;
        double size = 0;
        m_wb.GetDefaultCellFont(family, size);
        // An empty font name or a size of 0 or less in the style falls back to the workbook's
        // default, each separately.
        QFont font(style.fontName.isEmpty() ? family : style.fontName);
        font.setPointSizeF(style.fontSize > 0 ? style.fontSize : size);
        font.setBold(style.bold);
        font.setItalic(style.italic);
        font.setUnderline(style.underline);
        return font;
    }
    case Qt::BackgroundRole: {
        const grid::Style &style = m_wb.CellStyle(r, c);
        // Without a fill colour the empty variant leaves the background to the view.
        return style.fillColor ? QVariant(QBrush(rgb(*style.fillColor))) : QVariant();
    }
    case Qt::ForegroundRole: {
        const grid::Style &style = m_wb.CellStyle(r, c);
        return style.textColor ? QVariant(QBrush(rgb(*style.textColor))) : QVariant();
    }
    case Qt::TextAlignmentRole: {
        const grid::Style &style = m_wb.CellStyle(r, c);
        Qt::Alignment h = Qt::AlignLeft;
        // General alignment depends on the content: a number goes right, other content left. A
        // number explicitly aligned left stays left.
        if (style.hAlign == grid::HAlign::Center)
            h = Qt::AlignHCenter;
        else if (style.hAlign == grid::HAlign::Right ||
                 (style.hAlign == grid::HAlign::General && m_wb.CellType(r, c) == grid::CELL_TYPE_NUMBER))
            h = Qt::AlignRight;
        const Qt::Alignment v = style.vAlign == grid::VAlign::Top      ? Qt::AlignTop
                                : style.vAlign == grid::VAlign::Center ? Qt::AlignVCenter
                                                                       : Qt::AlignBottom;
        return QVariant::fromValue(h | v);
    }
    case LockedRole:
        return m_wb.CellLocked(r, c);
    default:
        return {};
    }
}

bool SheetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    // Emits no dataChanged itself; that signal comes only from the listener callbacks.
    return m_wb.UserSetCellEntry(index.row() + 1, index.column() + 1, value.toString());
}

Qt::ItemFlags SheetModel::flags(const QModelIndex &index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_wb.CanUserEdit(index.row() + 1, index.column() + 1))
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || section < 0)
        return {};
    if (orientation == Qt::Horizontal)
        return section < m_cols ? QVariant(grid::columnName(section + 1)) : QVariant();
    return section < m_rows ? QVariant(section + 1) : QVariant();
}

void SheetModel::emitChanged(const grid::CellRange &range)
{
    // A range starting beyond the known extent is dropped, and one reaching past it is cut, as
    // index() gives an invalid index outside the table. With 10 rows, a change to rows 8 to 15 is
    // reported as model rows 7 to 9.
    if (range.row1 > m_rows || range.col1 > m_cols || m_rows == 0 || m_cols == 0)
        return;
    emit dataChanged(index(range.row1 - 1, range.col1 - 1),
                     index(std::min(range.row2, m_rows) - 1, std::min(range.col2, m_cols) - 1));
}

void SheetModel::followExtent()
{
    // A reset makes views discard their selection and persistent indexes, so it is skipped when
    // the size is the same.
    if (m_wb.MaxRow() == m_rows && m_wb.MaxCol() == m_cols)
        return;
    // The counts may change only between the begin and end calls, or views would hold indexes that
    // disagree with rowCount() and columnCount().
    beginResetModel();
    m_rows = m_wb.MaxRow();
    m_cols = m_wb.MaxCol();
    endResetModel();
}

void SheetModel::cellsChanged(const grid::CellRange &range)
{
    emitChanged(range);
}

void SheetModel::formatChanged(const grid::CellRange &range)
{
    emitChanged(range);
}

void SheetModel::layoutChanged()
{
    // The extent is brought up to date first, so that receivers of the signal already see the new
    // counts.
    followExtent();
    emit sheetLayoutChanged();
}

void SheetModel::propertiesChanged()
{
    emit sheetPropertiesChanged();
}

void SheetModel::activeCellChanged(int row, int col)
{
    emit activeCellMoved(row, col);
}

void SheetModel::selectionChanged(const grid::CellRange & /*range*/)
{
    emit selectionMoved();
}

void SheetModel::scrollRequested(int row, int col)
{
    emit scrollToCell(row, col);
}

void SheetModel::workbookReset()
{
    // Unlike followExtent(), this resets even when the size is unchanged, so views reread every
    // cell. The two signals follow once the new counts are in place.
    beginResetModel();
    m_rows = m_wb.MaxRow();
    m_cols = m_wb.MaxCol();
    endResetModel();
    emit sheetLayoutChanged();
    emit sheetPropertiesChanged();
}

} // namespace tables::ui
