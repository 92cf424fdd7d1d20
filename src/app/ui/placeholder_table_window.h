#pragma once

#include <functional>

#include <QWidget>

#include "app/table_item_window.h"

class QLabel;

namespace app::ui {

/// Stands in the work area for the table window while it is not part of this build: it
/// takes the table handed over, shows its caption, reads no workbook and is never
/// modified. "Chiudi tabella" closes the table like the real close button does.
class PlaceholderTableWindow : public QWidget, public TableItemWindow
{
    Q_OBJECT

public:
    PlaceholderTableWindow(QWidget* workArea, std::function<void()> onClosed);

    void show() override { QWidget::show(); }
    void hide() override { QWidget::hide(); }
    bool isShown() const override { return isVisible(); }
    bool load() override { return true; }
    bool isModified() const override { return false; }
    bool save() override { return true; }
    void discard() override {}

    bool isTableOpen() const override { return !m_tag.isEmpty(); }
    bool close() override;
    void cancelCellEdit() override {}
    void hideOptionalButtons() override {}
    void loadTable(const store::TableDef& table) override;
    void setTitle(const QString& caption) override;
    void showSystemChecksInfo() override {}
    bool pasteNumber(double) override { return false; }

private:
    QLabel* m_title;
    QLabel* m_note;
    QString m_tag;
    std::function<void()> m_onClosed;
};

} // namespace app::ui
