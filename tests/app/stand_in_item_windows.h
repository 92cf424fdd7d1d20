#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QWidget>

#include "app/table_item_window.h"
#include "app/ui/main_window.h"

class QLabel;

namespace apptest {

/// A table window for widget tests of the main window: a widget in the work area with the
/// real window's names ("FormTab", "btnClose") that takes the table handed over, reads no
/// workbook and is never modified. "btnClose" closes the table as the real button does.
class StandInTableWindow : public QWidget, public app::TableItemWindow
{
    Q_OBJECT

public:
    StandInTableWindow(QWidget* workArea, std::function<void()> onClosed);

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
    QString m_tag;
    std::function<void()> m_onClosed;
};

/// A form window for widget tests: an empty widget named "form<code>" in the work area.
class StandInFormWindow : public QWidget, public app::ItemWindow
{
    Q_OBJECT

public:
    StandInFormWindow(int itemCode, QWidget* workArea);

    void show() override { QWidget::show(); }
    void hide() override { QWidget::hide(); }
    bool isShown() const override { return isVisible(); }
    bool load() override { return true; }
    bool isModified() const override { return false; }
    bool save() override { return true; }
    void discard() override {}
};

/// Item windows for a main window under test: the stand-ins above, except the forms that
/// `forms` gives (it returns nullptr for the codes it leaves to the stand-ins).
app::ui::MainWindow::ItemWindowFactory standInFactory(
    std::function<app::ItemWindow*(int itemCode)> forms = {});

} // namespace apptest
