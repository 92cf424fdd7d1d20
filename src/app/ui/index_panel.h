#pragma once

#include <QIcon>
#include <QWidget>

class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace app::ui {

/// The left panel of the main window (`pnlIndice`): the two large command buttons, the
/// title bar " Indice Tabelle " with its button, and the index tree (`TreeView2`) with the
/// 31 nodes of the catalogue, fully expanded. It only reports what the user does.
class IndexPanel : public QWidget
{
    Q_OBJECT

public:
    explicit IndexPanel(QWidget* parent = nullptr);

    QTreeWidget* tree() const { return m_tree; }
    QPushButton* transmissionButton() const { return m_transmission; }
    QPushButton* checksButton() const { return m_checks; }
    QToolButton* openSelectedButton() const { return m_openSelected; }

    /// Selects the node with this absolute index (nothing is opened).
    void selectNode(int nodeIndex);
    /// The absolute index of the selected node, -1 for none.
    int selectedNode() const;

signals:
    /// A node was double-clicked, Enter or Space pressed on it, or the title-bar button
    /// pressed; -1 when none is selected.
    void nodeActivated(int nodeIndex);
    void selectionChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateImages();

    QPushButton* m_transmission;
    QPushButton* m_checks;
    QToolButton* m_openSelected;
    QTreeWidget* m_tree;
    QList<QTreeWidgetItem*> m_nodes; // by absolute index
    static constexpr int IMAGE_COUNT = 4;
    QIcon m_images[IMAGE_COUNT];
};

} // namespace app::ui
