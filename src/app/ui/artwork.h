#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace app::ui::artwork {

/// The program's own pictures, drawn when first needed: a calm, official look in navy
/// and soft blue-grey.

QColor navy();
QColor softBlue();

enum class ToolIcon { Recovery, Index, FullScreen, Checks, Backup, Restore, Transmission, Calculator, Manual,
                      About, Exit, OpenSelected };
QIcon toolIcon(ToolIcon which);

/// The button that shows the tools a bar has no room for.
QIcon overflowIcon(Qt::Orientation orientation, Qt::LayoutDirection direction);

/// The images of the index tree's image list: 0 folder, 1 table, 2 selected item,
/// 3 information form.
QIcon treeImage(int index);

/// The emblem of the program (a stylised column chart under an arch), for the splash
/// window and the about box.
QPixmap emblem(int size);
/// The information panel's background, filling `size`.
QPixmap panelBackground(const QSize& size);
QPixmap envelope(int size);
QPixmap calendar(int size);
/// The program's window icon.
QIcon applicationIcon();

} // namespace app::ui::artwork
