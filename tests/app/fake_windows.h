/*
 * Stands in for the item windows, the table window and the shell view, so that the logic above
 * them can be tested without real widgets. Public flags set by a test decide whether a load, save,
 * close or paste succeeds, and public fields show afterwards what state the calls left behind.
 * Selected calls also go into a journal owned by the test; sharing one journal among several fakes
 * gives the order of calls across windows. State changes such as hide and discard are not
 * journalled and have to be read from the fields.
 */
#pragma once

#include <deque>
#include <optional>

#include <QStringList>

#include "app/shell_view.h"
#include "app/table_item_window.h"

namespace apptest {

/// An item window that records what the main window asks of it. Every call is logged as
/// "<name>.<call>" into a shared journal, so tests can check the order across windows.
class FakeItemWindow : public app::ItemWindow
{
public:
    // The journal is kept by reference, so it must be built before the window and outlive it.
    FakeItemWindow(QString name, QStringList& journal)
        : m_name(std::move(name))
        , m_journal(journal)
    {
    }

    void show() override { log(u"show"); m_shown = true; }
    void hide() override { m_shown = false; }
    bool isShown() const override { return m_shown; }
    // A failed load is counted too, so loads tells how often the form was asked and not how often
    // it succeeded.
    bool load() override { log(u"load"); ++loads; return loadSucceeds; }
    bool isModified() const override { return modified; }
    bool save() override
    {
        log(u"save");
        // A failed save leaves the changes pending, which lets a test tell "asked to save" from
        // "saved".
        if (saveSucceeds)
            modified = false;
        return saveSucceeds;
    }
    void discard() override { modified = false; }
    bool showField(const QString& key) override
    {
        log(QString(QStringLiteral("showField ") + key));
        return fieldFound;
    }

    bool modified = false;
    bool saveSucceeds = true;
    bool loadSucceeds = true;
    bool fieldFound = true;
    int loads = 0;

protected:
    // The window's name makes entries distinct in the shared journal: "general" and "save" give
    // "general.save".
    void log(QStringView call) { m_journal << m_name + QLatin1Char('.') + call.toString(); }

private:
    QString m_name;
    QStringList& m_journal;
    bool m_shown = false;
};

class FakeTableWindow : public app::TableItemWindow
{
public:
    explicit FakeTableWindow(QStringList& journal)
        : m_journal(journal)
    {
    }

    void show() override { log(u"show"); m_shown = true; }
    void hide() override { m_shown = false; }
    bool isShown() const override { return m_shown; }
    bool load() override
    {
        // The entry carries the tag set by loadTable, so loadTable has to come first: with Tab1
        // set the entry reads "table.load Tab1".
        log(QString(QStringLiteral("load ") + tag));
        return loadSucceeds;
    }
    bool isModified() const override { return modified; }
    bool save() override
    {
        log(u"save");
        if (saveSucceeds)
            modified = false;
        return saveSucceeds;
    }
    void discard() override { modified = false; }
    // There is no separate open flag: a table counts as open while the tag is not empty, whether
    // or not the window is shown.
    bool isTableOpen() const override { return !tag.isEmpty(); }
    bool close() override
    {
        log(u"close");
        // A refused close is still journalled but leaves the tag and the shown state as they were.
        if (!closeSucceeds)
            return false;
        tag.clear();
        m_shown = false;
        return true;
    }
    void cancelCellEdit() override { log(u"cancelCellEdit"); }
    void hideOptionalButtons() override { optionalButton = store::OptionalButton::None; }
    void loadTable(const store::TableDef& table) override
    {
        tag = table.tag;
        fileName = table.fileName;
        optionalButton = table.optionalButton;
    }
    void setTitle(const QString& caption) override { title = caption; }
    void showSystemChecksInfo() override { log(u"checksInfo"); }
    bool pasteNumber(double value) override
    {
        // A refused paste changes nothing, so pasted stays empty unless a value really arrived.
        if (!pasteAccepted)
            return false;
        pasted = value;
        modified = true;
        return true;
    }

    bool showCell(int row, int col) override
    {
        log(QStringLiteral("showCell %1 %2").arg(row).arg(col));
        return cellShown;
    }

    /// Puts the window in the state of a table opened earlier.
    void openAs(const QString& openTag)
    {
        // Sets the state directly, so neither a load nor a show appears in the journal.
        tag = openTag;
        m_shown = true;
    }

    QString tag;
    QString fileName;
    QString title;
    store::OptionalButton optionalButton = store::OptionalButton::None;
    bool modified = false;
    bool saveSucceeds = true;
    bool loadSucceeds = true;
    bool closeSucceeds = true;
    bool pasteAccepted = true;
    bool cellShown = true;
    std::optional<double> pasted;

private:
    void log(QStringView call) { m_journal << QStringLiteral("table.") + call.toString(); }

    QStringList& m_journal;
    bool m_shown = false;
};

class FakeShellView : public app::ShellView
{
public:
    explicit FakeShellView(QStringList& journal)
        : m_journal(journal)
    {
    }

    void showInformationPanel() override { panelShown = true; }
    void hideInformationPanel() override { panelShown = false; }
    void showStatus(const QString& statusEnte, const QDate& statusDate) override
    {
        m_journal << QStringLiteral("view.status");
        ente = statusEnte;
        date = statusDate;
    }
    void selectTreeNode(int nodeIndex) override { selectedNode = nodeIndex; }
    void closeMainWindow() override
    {
        m_journal << QStringLiteral("view.close");
        closed = true;
    }
    std::optional<double> runCalculator() override { return calculatorResult; }

    bool panelShown = false;
    bool closed = false;
    // Starts at -1 because 0 is itself a tree node.
    int selectedNode = -1;
    QString ente;
    QDate date;
    // Empty stands for a calculator that was cancelled.
    std::optional<double> calculatorResult;

private:
    QStringList& m_journal;
};

} // namespace apptest
