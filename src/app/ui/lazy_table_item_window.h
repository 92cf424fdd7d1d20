#pragma once

#include <functional>

#include <QObject>

#include "app/table_item_window.h"

namespace app::ui {

/// The table window, built when a table is first opened, so that the main window shows
/// sooner. Until then it answers as a table window with no table handed over does:
/// hidden, nothing open, nothing changed. Lives as a child of `parent` (the work area).
class LazyTableItemWindow : public QObject, public TableItemWindow
{
public:
    LazyTableItemWindow(std::function<TableItemWindow*()> build, QObject* parent)
        : QObject(parent)
        , m_build(std::move(build))
    {
    }

    void show() override { window()->show(); }
    void hide() override
    {
        if (m_window)
            m_window->hide();
    }
    bool isShown() const override { return m_window && m_window->isShown(); }
    bool load() override { return window()->load(); }
    bool isModified() const override { return m_window && m_window->isModified(); }
    bool save() override { return window()->save(); }
    void discard() override { window()->discard(); }
    bool showField(const QString& key) override { return window()->showField(key); }

    bool isTableOpen() const override { return m_window && m_window->isTableOpen(); }
    bool close() override { return window()->close(); }
    void cancelCellEdit() override
    {
        if (m_window)
            m_window->cancelCellEdit();
    }
    void hideOptionalButtons() override { window()->hideOptionalButtons(); }
    void loadTable(const store::TableDef& table) override { window()->loadTable(table); }
    void setTitle(const QString& caption) override { window()->setTitle(caption); }
    void showSystemChecksInfo() override { window()->showSystemChecksInfo(); }
    bool pasteNumber(double value) override { return window()->pasteNumber(value); }
    bool showCell(int row, int col) override { return window()->showCell(row, col); }

    bool isBuilt() const { return m_window != nullptr; }

private:
    TableItemWindow* window()
    {
        if (!m_window)
            m_window = m_build();
        return m_window;
    }

    std::function<TableItemWindow*()> m_build;
    TableItemWindow* m_window = nullptr;
};

} // namespace app::ui
