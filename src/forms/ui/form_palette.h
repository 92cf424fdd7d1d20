#pragma once

#include <QColor>

namespace forms::ui {

/// The colours the forms share.
namespace palette {

inline QColor required() { return QColor(0xFF, 0xFF, 0xC0); }   // light yellow: the survey needs it
inline QColor optional() { return QColor(Qt::white); }
inline QColor focused() { return QColor(Qt::white); }
inline QColor grey() { return QColor(0xD4, 0xD0, 0xC8); }       // groups and page background
inline QColor teal() { return QColor(0x00, 0x80, 0x80); }
inline QColor olive() { return QColor(0x80, 0x80, 0x00); }
inline QColor legendText() { return QColor(0xFF, 0xFF, 0x00); }
inline QColor legendDark() { return QColor(0x00, 0x00, 0x01); }  // near-black
inline QColor warning() { return QColor(0xFF, 0x00, 0x00); }

} // namespace palette

} // namespace forms::ui
