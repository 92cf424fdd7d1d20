/*
 * Builds the window of one table, with its toolbar, a caption strip and the grid, and connects it
 * to TableWindowLogic, which takes the decisions. Commands from the buttons and signals from the
 * grid go to the logic; the logic answers through the hooks, among them stateChanged, which makes
 * updateState read the button and list states back. Some commands are functions handed in by the
 * owner, and their buttons stay disabled until then. loadTable sets the table definition and load
 * reads the table through the logic; both first drop an open cell edit.
 */
#include "tables/ui/table_window.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/ui/pdf_file_dialog.h"
#include "base/ui/stacked_caption.h"
#include "grid/workbook.h"
#include "tables/table_cells.h"
#include "tables/ui/checks_info_dialog.h"
#include "tables/ui/sheet_model.h"
#include "tables/ui/sheet_printer.h"
#include "tables/ui/sheet_view.h"
#include "tables/ui/table_icons.h"
#include "tables/ui/text_box_dialog.h"
#include "tables/ui/wrapping_row_layout.h"

namespace tables::ui {

namespace {

// The export compares the filter chosen in the dialog with these texts, so the list and the
// comparison must take them from the same function.
QString excelFilter()
{
    return QStringLiteral("Cartella di lavoro di Excel (*.xlsx)");
}

QString tableFilter()
{
    return QStringLiteral("Tabella del Conto Annuale (*.vts)");
}

} // namespace

// m_logic receives a reference to *m_textBox, so the class must declare m_textBox before it:
// members are initialised in the order of their declaration.
TableWindow::TableWindow(base::Prompter &prompter, store::SurveyState &state,
                         const base::ProgramFolder &folder, QWidget *workArea)
    : QWidget(workArea)
    , m_prompter(prompter)
    , m_textBox(new TextBoxDialog(this))
    , m_logic(std::make_unique<TableWindowLogic>(prompter, state, folder, *m_textBox))
    , m_folder(folder)
{
    setObjectName(QStringLiteral("TFormTab"));
    setAutoFillBackground(true);

    // Runs before m_view exists. That works because the button handlers read m_view when clicked,
    // not when connected.
    buildToolBar();
    m_passages = new QLabel(QStringLiteral("  PASSAGGI DA "), this);
    m_passages->setObjectName(QStringLiteral("PanelAiuto"));
    m_passages->setStyleSheet(
        QStringLiteral("background:#008080; color:#FFFF00; font-weight:bold; padding:3px;"));
    m_passages->hide();

    m_model = new SheetModel(m_logic->sheet(), this);
    m_view = new SheetView(this);
    m_view->setModel(m_model);
    m_checksInfo = new ChecksInfoDialog(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_passages);
    layout->addWidget(m_view, 1);

    // The hooks capture this and are kept in the logic, which the window owns.
    TableWindowLogic::Hooks &hooks = m_logic->hooks();
    hooks.commitCellEdit = [this] { m_view->commitEdit(); };
    hooks.cancelCellEdit = [this] { m_view->cancelEdit(); };
    // The window is hidden before the owner is told, so the callback finds it already gone from
    // the work area.
    hooks.closed = [this] {
        QWidget::hide();
        if (m_onClosed)
            m_onClosed();
    };
    hooks.openItem = [this](int code) {
        if (m_openItem)
            m_openItem(code);
    };
    hooks.showHelp = [this](const QString &file, int context) { emit helpRequested(file, context); };
    hooks.showChecksInfo = [this](const ChecksInfo &info) { m_checksInfo->showInfo(info); };
    hooks.stateChanged = [this] { updateState(); };
    // Lets repaints and timers run during long work. User input stays queued, so a click cannot
    // start a second command in the middle of the first.
    hooks.keepResponsive = [] { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };

    // The answer goes back through the cancel pointer, so the handler must run inside the emit; a
    // queued connection would write it too late. The same holds for endEdit below.
    connect(m_view, &SheetView::startEdit, this,
            [this](int, int, const QString &typed, bool *cancel) { *cancel = m_logic->startEdit(typed); });
    connect(m_view, &SheetView::endEdit, this, [this](int, int, QString *entry, bool *cancel, bool *refused) {
        // The logic stores the entry itself, so that it becomes a step of the undo history.
        const EndEditResult result = m_logic->endEditAndStore(*entry);
        *cancel = result.cancel;
        *refused = result.refused;
    });
    // The cell's position is dropped here: the press has already made it the active cell of the
    // workbook by the time the release sends clicked.
    connect(m_view, &SheetView::clicked, this, [this] { m_logic->clicked(); });
    buildContextMenu();
    connect(m_view, &SheetView::rightClicked, this, &TableWindow::showContextMenu);
    connect(m_view, &SheetView::copyRequested, this, &TableWindow::copySelection);
    connect(m_view, &SheetView::pasteRequested, this, &TableWindow::pasteClipboard);
    connect(m_view, &SheetView::clearRequested, this, &TableWindow::clearSelection);
    connect(m_view, &SheetView::undoRequested, this, &TableWindow::undo);
    connect(m_view, &SheetView::redoRequested, this, &TableWindow::redo);
    // Keeps the caption of the strip in step with the selected cell.
    connect(m_view, &SheetView::selectionChanged, this, &TableWindow::updatePassages);

    // Comes last because it touches the buttons, both lists and the strip, which must exist by
    // now. The explicit hide keeps this child widget from appearing together with its parent.
    updateState();
    QWidget::hide();
}

// The workbook is reached through m_logic, a member that is destroyed before QWidget deletes its
// children. Left to QWidget, the grid and the model would outlive it. The view goes first because
// it uses the model.
TableWindow::~TableWindow()
{
    // The grid goes before the workbook it shows.
    delete m_view;
    m_view = nullptr;
    delete m_model;
    m_model = nullptr;
}

// Needs m_bar with its layout in place. Buttons appear in the order of the calls, and an empty
// hint falls back to the caption.
QToolButton *TableWindow::addButton(const QString &name, const QString &caption, const QString &hint,
                                    const QIcon &icon)
{
    auto *button = new QToolButton(m_bar);
    button->setObjectName(name);
    button->setText(base::ui::stackedCaption(caption));
    button->setToolTip(hint.isEmpty() ? caption : hint);
    button->setIcon(icon);
    button->setIconSize(QSize(20, 20));
    // Captions under the pictures, long ones on two lines; a narrow work area wraps the
    // toolbar onto a second line rather than hiding a command.
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    // A click on the bar leaves the focus in the grid, so it does not end an open edit by itself.
    // This is why handlers such as print and export commit it explicitly.
    button->setFocusPolicy(Qt::NoFocus);
    m_bar->layout()->addWidget(button);
    return button;
}

void TableWindow::buildToolBar()
{
    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("ToolBar1"));
    m_bar->setAutoFillBackground(true);
    // The selector matches the object name set above, which keeps the border and background off
    // the widgets inside the bar.
    m_bar->setStyleSheet(
        QStringLiteral("#ToolBar1 { background:#E9EDF3; border-bottom:1px solid #B8BEC8; }"));
    auto *layout = new WrappingRowLayout(m_bar, 2);
    layout->setContentsMargins(6, 2, 6, 2);

    m_title = new QLabel(m_bar);
    m_title->setObjectName(QStringLiteral("lbTab"));
    m_title->setStyleSheet(
        QStringLiteral("font-weight:bold; font-size:12pt; color:#1f3a68; padding-right:10px;"));
    layout->addWidget(m_title);

    m_save = addButton(QStringLiteral("btnSave"), QStringLiteral("Salva"), QStringLiteral("Salva tabella"),
                       tableIcon(TableIcon::Save));
    m_print =
        addButton(QStringLiteral("btnStampa"), QStringLiteral("Stampa"), {}, tableIcon(TableIcon::Print));
    m_excel = addButton(QStringLiteral("ToolButton1"), QStringLiteral("Salva in formato Excel"), {},
                        tableIcon(TableIcon::Excel));
    m_importFile = addButton(QStringLiteral("btnImportaFile"), QStringLiteral("Importa da file…"),
                             QStringLiteral("Importa i valori da un file .xlsx, .ods o .csv"),
                             tableIcon(TableIcon::Import));
    // Stays disabled until setImportFromFile supplies an action.
    m_importFile->setEnabled(false);
    m_charts =
        addButton(QStringLiteral("btnGrafici"), QStringLiteral("Grafici"), {}, tableIcon(TableIcon::Charts));
    m_help = addButton(QStringLiteral("btnAiuto"), QStringLiteral("Aiuto alla compilazione"), {},
                       tableIcon(TableIcon::Help));

    m_spacing = new QComboBox(m_bar);
    m_spacing->setObjectName(QStringLiteral("cbSpace"));
    // The position in the list is what the logic receives and gives back as the spacing index, so
    // the order of the entries matters. The same goes for the zoom list.
    m_spacing->addItems(
        {QStringLiteral("Spaziatura 1"), QStringLiteral("Spaziatura 2"), QStringLiteral("Spaziatura 3")});
    m_spacing->setFocusPolicy(Qt::NoFocus);
    m_spacing->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    layout->addWidget(m_spacing);
    m_zoom = new QComboBox(m_bar);
    m_zoom->setObjectName(QStringLiteral("cbScale"));
    m_zoom->addItems({QStringLiteral("Zoom 80%"), QStringLiteral("Zoom 100%"), QStringLiteral("Zoom 120%")});
    m_zoom->setFocusPolicy(Qt::NoFocus);
    m_zoom->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    layout->addWidget(m_zoom);

    m_checks = addButton(QStringLiteral("ToolButton2"), QStringLiteral("Controlli del sistema"), {},
                         tableIcon(TableIcon::Checks));
    m_close = addButton(QStringLiteral("btnClose"), QStringLiteral("Chiudi tabella"), {},
                        tableIcon(TableIcon::Close));
    m_import = addButton(QStringLiteral("ImportaAnnoPrecedente"),
                         QStringLiteral("Importa da SW anno precedente"), {}, tableIcon(TableIcon::Import));
    m_contract = addButton(QStringLiteral("Btn_CodiceContratto"), QStringLiteral("Codice Contratto"), {},
                           tableIcon(TableIcon::ContractCode));
    // These two need two things to be usable: loadTable shows the one the table asks for, and a
    // setter below enables it once an action is given.
    m_import->hide();
    m_contract->hide();
    m_import->setEnabled(false);
    m_contract->setEnabled(false);

    connect(m_save, &QToolButton::clicked, this, [this] { m_logic->save(); });
    connect(m_print, &QToolButton::clicked, this, &TableWindow::print);
    connect(m_excel, &QToolButton::clicked, this, &TableWindow::exportToExcel);
    connect(m_importFile, &QToolButton::clicked, this, [this] {
        // The value being typed goes into the table before the import starts.
        m_view->commitEdit();
        if (m_importFileAction)
            m_importFileAction();
    });
    connect(m_charts, &QToolButton::clicked, this, [this] { m_logic->charts(); });
    connect(m_help, &QToolButton::clicked, this, [this] { m_logic->help(); });
    connect(m_checks, &QToolButton::clicked, this, [this] { m_logic->showSystemChecksInfo(); });
    connect(m_close, &QToolButton::clicked, this, [this] { m_logic->close(); });
    // activated reports a choice made by the user, not a change made by code, so updateState can
    // set the index without calling back into the logic. The focus then returns to the grid for
    // the keyboard.
    connect(m_spacing, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        m_logic->setSpacingIndex(index);
        m_view->setFocus();
    });
    connect(m_zoom, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        m_logic->setZoomIndex(index);
        m_view->setFocus();
    });
    connect(m_import, &QToolButton::clicked, this, [this] {
        if (m_importAction)
            m_importAction();
    });
    connect(m_contract, &QToolButton::clicked, this, [this] {
        if (m_contractAction)
            m_contractAction();
    });
}

// Adds its button at the end of the bar, so a second call would leave two. The action must not be
// empty, since it is connected directly and nothing tests it before the click.
void TableWindow::setShowVersions(std::function<void()> action)
{
    QToolButton *button = addButton(QStringLiteral("btnVersioni"), QStringLiteral("Versioni precedenti"),
                                    QStringLiteral("Versioni salvate della tabella"),
                                    tableIcon(TableIcon::Versions));
    connect(button, &QToolButton::clicked, this, std::move(action));
}

// An empty action disables the button again; the click handler tests the function as well.
void TableWindow::setImportFromFile(std::function<void()> action)
{
    m_importFileAction = std::move(action);
    m_importFile->setEnabled(static_cast<bool>(m_importFileAction));
}

// Enables the button without showing it; loadTable decides on that.
void TableWindow::setImportPreviousYear(std::function<void()> action)
{
    m_importAction = std::move(action);
    m_import->setEnabled(static_cast<bool>(m_importAction));
}

void TableWindow::setChooseContractCode(std::function<void()> action)
{
    m_contractAction = std::move(action);
    m_contract->setEnabled(static_cast<bool>(m_contractAction));
}

// Reads the state back from the logic and changes nothing there, so it can be called at any time
// after construction. The lists are set just when their index differs.
void TableWindow::updateState()
{
    m_save->setEnabled(m_logic->saveEnabled());
    m_print->setEnabled(m_logic->printEnabled());
    m_help->setVisible(m_logic->accountButtonsVisible());
    m_charts->setVisible(m_logic->accountButtonsVisible());
    m_passages->setVisible(m_logic->passagesPanelVisible());
    if (m_spacing->currentIndex() != m_logic->spacingIndex())
        m_spacing->setCurrentIndex(m_logic->spacingIndex());
    if (m_zoom->currentIndex() != m_logic->zoomIndex())
        m_zoom->setCurrentIndex(m_logic->zoomIndex());
    setWindowTitle(m_logic->tag());
}

// Runs at selection changes, so the caption is not asked for while the strip is hidden.
void TableWindow::updatePassages()
{
    if (m_logic->passagesPanelVisible())
        m_passages->setText(m_logic->passagesCaption());
}

// QWidget::show is not virtual, so this version runs just when called through a TableWindow; a
// call through a QWidget pointer would skip the logic and the focus. raise puts the window above
// its siblings in the work area.
void TableWindow::show()
{
    QWidget::show();
    raise();
    m_logic->shown();
    if (m_logic->isTableOpen())
        m_view->setFocus(Qt::OtherFocusReason);
}

// An open entry is dropped first, so that it cannot end up in the freshly loaded table. The state
// is refreshed even after a failed load, but the caption and the focus change just on success.
bool TableWindow::load()
{
    m_view->cancelEdit();
    const bool loaded = m_logic->load();
    updateState();
    if (loaded) {
        // Resets the strip first, because updatePassages leaves the old text in place while the
        // panel is hidden.
        m_passages->setText(QStringLiteral("  PASSAGGI DA "));
        updatePassages();
        m_view->setFocus(Qt::OtherFocusReason);
    }
    return loaded;
}

// Passes MainWindow as the origin, whereas the toolbar button calls the logic without naming one.
bool TableWindow::save()
{
    return m_logic->save(TableWindowLogic::Origin::MainWindow);
}

// Hiding is left to the closed hook, so a call that the logic turns down leaves the window on
// screen. Like show, it hides a QWidget method that is not virtual.
bool TableWindow::close()
{
    return m_logic->close(TableWindowLogic::Origin::MainWindow);
}

// Text still being typed is discarded, not stored, even if the logic then cannot show the cell.
// The focus moves to the grid just on success.
bool TableWindow::showCell(int row, int col)
{
    cancelCellEdit();
    if (!m_logic->showCell(row, col))
        return false;
    m_view->setFocus(Qt::OtherFocusReason);
    return true;
}

void TableWindow::cancelCellEdit()
{
    m_view->cancelEdit();
}

void TableWindow::hideOptionalButtons()
{
    m_import->hide();
    m_contract->hide();
}

// The pending entry belongs to the old table, so it is dropped before the definition changes.
// optionalButton holds a single value, so at most one of the two buttons is shown.
void TableWindow::loadTable(const store::TableDef &table)
{
    m_view->cancelEdit();
    m_logic->setTable(table);
    m_import->setVisible(table.optionalButton == store::OptionalButton::PreviousYearImport);
    m_contract->setVisible(table.optionalButton == store::OptionalButton::ContractCode);
    updateState();
}

// The same text later heads the print preview and is passed on to the PDF.
void TableWindow::setTitle(const QString &caption)
{
    m_title->setText(caption);
}

// The entry is committed and the sheet prepared before the printer reads it. The lambdas refer to
// local objects, which is allowed because exec does not return until the preview is closed.
void TableWindow::print()
{
    m_view->commitEdit();
    m_logic->preparePrint();
    const SheetPrinter printer(m_logic->sheet());
    QPrinter device(QPrinter::HighResolution);
    device.setDocName(m_logic->tag());
    // Set up before the preview is created, so that the preview starts with this page setup.
    printer.setUpPrinter(device);
    QPrintPreviewDialog preview(&device, window());
    preview.setWindowTitle(QStringLiteral("Anteprima di stampa - ") + m_title->text());
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [&printer](QPrinter *target) { printer.print(*target); });
    // "Salva PDF" beside printing, so that the print can be kept as a document.
    if (auto *bar = preview.findChild<QToolBar *>()) {
        bar->addSeparator();
        QAction *pdf =
            bar->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Salva PDF"));
        pdf->setObjectName(QStringLiteral("actSalvaPdf"));
        pdf->setToolTip(QStringLiteral("Salva la stampa in un documento PDF"));
        connect(pdf, &QAction::triggered, &preview, [this, &printer, &preview] {
            base::ui::savePdfAs(&preview, printer.pdf(m_title->text()),
                                QFileInfo(m_logic->table().fileName).completeBaseName());
        });
    }
    // Nine tenths of the main window: 1200 by 800 gives 1080 by 720.
    preview.resize(window()->size() * 9 / 10);
    preview.exec();
}

// Commits the open entry, asks for a destination and lets the logic write it. The suggested name
// is the table's file name without its last suffix.
void TableWindow::exportToExcel()
{
    m_view->commitEdit();
    const QString stem = QFileInfo(m_logic->table().fileName).completeBaseName();
    QString filter = excelFilter();
    const QString path = QFileDialog::getSaveFileName(
        window(), QStringLiteral("Seleziona destinazione"), m_folder.path(stem + QStringLiteral(".xlsx")),
        excelFilter() + QStringLiteral(";;") + tableFilter(), &filter);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    // Either the chosen filter or a typed suffix selects the table format, in upper or lower case.
    // With the Excel filter, "T1.VTS" is kept as it is and written as a table, while "T1" becomes
    // "T1.xlsx".
    const bool vts = filter == tableFilter() || path.endsWith(QStringLiteral(".vts"), Qt::CaseInsensitive);
    QString target = path;
    if (!vts && !target.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        target += QStringLiteral(".xlsx");
    m_logic->exportTo(target, vts ? grid::FILE_TYPE_VTS : grid::FILE_TYPE_XLSX);
}

} // namespace tables::ui
