/*
 * Builds the index panel and turns clicks, double clicks and key presses in it into signals,
 * without opening anything itself. The constructor fills the tree from the catalogue and stores
 * each node's index and its two image numbers in the item's data roles. Activation reads the index
 * back from the item and emits nodeActivated(). A selection change first redraws the icons through
 * updateImages() and then emits selectionChanged(). The two large buttons have no click handler
 * here and are reached through their accessors.
 */
#include "app/ui/index_panel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/ui/artwork.h"
#include "store/catalogue.h"

namespace app::ui {

namespace {

// Roles from Qt::UserRole upwards are free for application data, so these three do not collide
// with the text, font and icon that Qt keeps in the same item.
constexpr int NODE_INDEX_ROLE = Qt::UserRole;
constexpr int IMAGE_ROLE = Qt::UserRole + 1;
constexpr int SELECTED_IMAGE_ROLE = Qt::UserRole + 2;

QPushButton* largeButton(QWidget* parent, const QString& name, const QString& caption, artwork::ToolIcon icon)
{
    auto* button = new QPushButton(artwork::toolIcon(icon), caption, parent);
    button->setObjectName(name);
    button->setIconSize(QSize(32, 32));
    button->setMinimumHeight(48);
    button->setStyleSheet(QStringLiteral("QPushButton { font-weight:bold; color:#1f3a68; text-align:left; "
                                         "padding-left:8px; }"));
    return button;
}

} // namespace

IndexPanel::IndexPanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlIndice"));

    // The ampersand makes C the button's keyboard mnemonic and is not drawn as a character.
    m_transmission = largeButton(this, QStringLiteral("btnCreaFile"), QStringLiteral(" &Creazione File da Trasmettere"),
                                 artwork::ToolIcon::Transmission);
    m_checks = largeButton(this, QStringLiteral("btnSegnIndice"), QStringLiteral("Segnalazioni e Incongruenze"),
                           artwork::ToolIcon::Checks);

    auto* titleBar = new QWidget(this);
    titleBar->setObjectName(QStringLiteral("pnlTitoloIndice"));
    titleBar->setAutoFillBackground(true);
    // The selector names this one widget, so the navy background does not spread to the label and
    // button inside the bar.
    titleBar->setStyleSheet(QStringLiteral("#pnlTitoloIndice { background-color:#1f3a68; }"));
    auto* title = new QLabel(QStringLiteral(" Indice Tabelle "), titleBar);
    title->setObjectName(QStringLiteral("lbIndice"));
    title->setStyleSheet(QStringLiteral("color:white; font-weight:bold;"));
    m_openSelected = new QToolButton(titleBar);
    m_openSelected->setObjectName(QStringLiteral("btnApriSelezionata"));
    m_openSelected->setIcon(artwork::toolIcon(artwork::ToolIcon::OpenSelected));
    m_openSelected->setToolTip(QStringLiteral("Modifica tabella selezionata"));
    m_openSelected->setAutoRaise(true);
    m_openSelected->setStyleSheet(QStringLiteral("QToolButton { background-color:#e9eff7; border-radius:3px; }"));
    auto* titleLayout = new QHBoxLayout(titleBar);
    titleLayout->setContentsMargins(4, 3, 4, 3);
    titleLayout->addWidget(title);
    titleLayout->addStretch();
    titleLayout->addWidget(m_openSelected);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeView2"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A double click opens the node, so it must not also collapse or expand a folder.
    m_tree->setExpandsOnDoubleClick(false);
    m_tree->setMouseTracking(true); // hot tracking
    m_tree->setAllColumnsShowFocus(true);
    m_tree->setIconSize(QSize(16, 16));
    m_tree->setStyleSheet(QStringLiteral("QTreeView::item:hover { color:#0000cc; text-decoration:underline; }"));

    for (int i = 0; i < IMAGE_COUNT; ++i)
        m_images[i] = artwork::treeImage(i);
    // The last top-level item, which receives the nodes that follow it. Levels 0, 1, 1, 0, 1 give
    // two top-level items with two children and one child. Every level above 0 lands directly
    // under that item, so the tree is never deeper than two levels. A first node with a level
    // above 0 has no folder yet and becomes top-level itself.
    QTreeWidgetItem* folder = nullptr;
    for (const store::TreeNode& node : store::catalogue::treeNodes()) {
        QTreeWidgetItem* item = nullptr;
        if (node.level == 0 || !folder) {
            item = new QTreeWidgetItem(m_tree);
            folder = item;
        } else {
            item = new QTreeWidgetItem(folder);
        }
        item->setText(0, node.caption);
        item->setData(0, NODE_INDEX_ROLE, node.index);
        item->setData(0, IMAGE_ROLE, node.image);
        item->setData(0, SELECTED_IMAGE_ROLE, node.selectedImage);
        // The image number is used as an array index without a check, so the catalogue's image and
        // selectedImage values must lie from 0 to 3.
        item->setIcon(0, m_images[node.image]);
        if (node.folder) {
            QFont bold = item->font(0);
            bold.setBold(true);
            item->setFont(0, bold);
        }
        // The tree owns the items and m_nodes only points to them. selectNode() looks nodes up by
        // their place in this list while activation reports node.index, so the catalogue must list
        // its nodes in index order, starting from 0, for the two to agree.
        m_nodes << item;
    }
    m_tree->expandAll();
    // The filter sees the tree's key presses before the tree does, which lets Enter and Space be
    // taken over.
    m_tree->installEventFilter(this);

    connect(m_tree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { emit nodeActivated(item->data(0, NODE_INDEX_ROLE).toInt()); });
    connect(m_openSelected, &QToolButton::clicked, this, [this] { emit nodeActivated(selectedNode()); });
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, [this] {
        // The icons are brought up to date before the signal, so receivers find the tree already
        // consistent.
        updateImages();
        emit selectionChanged();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 0, 4);
    layout->setSpacing(4);
    layout->addWidget(m_transmission);
    layout->addWidget(m_checks);
    layout->addSpacing(4);
    layout->addWidget(titleBar);
    layout->addWidget(m_tree, 1);
}

void IndexPanel::updateImages()
{
    // The selection signal does not say which item lost the selection, so every node gets the icon
    // for its present state.
    for (QTreeWidgetItem* item : std::as_const(m_nodes)) {
        const int role = item->isSelected() ? SELECTED_IMAGE_ROLE : IMAGE_ROLE;
        item->setIcon(0, m_images[item->data(0, role).toInt()]);
    }
}

// An index out of range, including -1, leaves the current selection as it is. Selecting a
// different node goes through itemSelectionChanged, so the icons change and selectionChanged() is
// emitted just as for a click.
void IndexPanel::selectNode(int nodeIndex)
{
    if (nodeIndex < 0 || nodeIndex >= m_nodes.size())
        return;
    m_tree->setCurrentItem(m_nodes[nodeIndex]);
}

bool IndexPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keypad Enter carries KeypadModifier, so that bit is allowed along with Shift. Ctrl+Enter
        // or Alt+Enter has a bit outside the mask and goes on to the tree.
        const bool plain = !(key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier));
        if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space)) {
            // The keyboard opens the highlighted node as a double click does.
            emit nodeActivated(selectedNode());
            // Consumes the key, so the tree does not act on it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

int IndexPanel::selectedNode() const
{
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    // The tree is in single selection mode, so the first selected item is the only one.
    return selected.isEmpty() ? -1 : selected.first()->data(0, NODE_INDEX_ROLE).toInt();
}

} // namespace app::ui
