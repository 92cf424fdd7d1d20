/*
 * Builds the form's pages from the si1aPages() table and keeps their editors in step with m_logic,
 * which holds the answers. An edit travels from a FieldEditors signal into a setter of the logic,
 * and refresh() then brings the values, the warnings and the save button up to date from there.
 * The constructor only builds and connects; load() has to run before the pages show the values of
 * an opened form. Saving, printing and closing are handed to the logic, and the widget acts on
 * what comes back.
 */
#include "forms/ui/si1a_form_widget.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include "forms/ui/field_editors.h"
#include "forms/ui/form_line_edit.h"
#include "forms/ui/form_palette.h"
#include "forms/ui/radio_group.h"

namespace forms::ui {

Si1aFormWidget::Si1aFormWidget(store::SurveyState& state, const base::ProgramFolder& folder,
                               base::Prompter& prompter, QWidget* parent)
    : FormWidget(parent)
    , m_folder(folder)
    , m_logic(state, folder, prompter)
    , m_editors(new FieldEditors(this))
{
    setObjectName(QStringLiteral("TdlgDetailSI_1A"));
    addSavePrintCloseTools([this] { print(); }, [this] { closeForm(); });

    addBar(QStringLiteral("                                       I campi in giallo sono obbligatori"),
           palette::olive(), palette::legendText(), true);

    // The index i is at once the position in si1aPages(), the slot in m_contents and the page
    // number load() selects, so the three must keep the same order. m_contents has three slots, so
    // the table may not hold more pages than that.
    for (std::size_t i = 0; i < si1aPages().size(); ++i) {
        const Si1aPage& page = si1aPages()[i];
        // The page added is this holder, not the content itself: load() can then hide the content
        // while the page stays in place.
        auto* holder = new QWidget;
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        m_contents[i] = buildPage(page);
        column->addWidget(m_contents[i]);
        addPage(page.title, holder);
    }

    // Each of the three handlers stores the edit before it refreshes, because refresh() reads
    // everything back from the logic and would otherwise show the old value again.
    connect(m_editors, &FieldEditors::choiceEdited, this, [this](const QString& key, int index) {
        m_logic.setChoice(key, index);
        refresh();
    });
    connect(m_editors, &FieldEditors::numberEdited, this, [this](const QString& key, double value) {
        m_logic.setNumber(key, value);
        refresh();
    });
    connect(m_editors, &FieldEditors::textEdited, this, [this](const QString& key, const QString& text) {
        m_logic.setText(key, text);
        refresh();
    });
    refreshSaveButton();
}

QWidget* Si1aFormWidget::buildPage(const Si1aPage& page)
{
    auto* content = new QWidget;
    auto* grid = new QGridLayout(content);
    grid->setColumnStretch(0, 1);
    grid->setColumnMinimumWidth(2, 150);
    grid->setVerticalSpacing(4);
    int row = 0;
    for (std::size_t i = 0; i < page.fields.size(); ++i) {
        // The block of codes goes in front of the field with index codesAfterField: with 3 it
        // follows fields 0, 1 and 2. An index past the last field is not met in this loop and is
        // handled after it.
        if (i == page.codesAfterField && !page.codePrefix.isEmpty())
            grid->addWidget(buildCodes(page, content), row++, 0, 1, 3);
        const FieldDef& field = page.fields[i];
        // Remembers the row before addRow(), so that a warning can be placed beside the field
        // instead of below it.
        const int first = row;
        m_editors->addRow(field, grid, row, content);
        // The two warning labels are created only when their fields turn up, and refresh() uses
        // both pointers without a check. Both keys therefore have to occur in the page table.
        if (field.key == u"x1DecretoLegge") {
            // The choice shown only after "SI" keeps its room as well.
            QWidget* choice = m_editors->radio(field.key);
            // sizePolicy() returns a copy, so the changed policy must be set again to take effect.
            QSizePolicy policy = choice->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            choice->setSizePolicy(policy);
            m_directorWarning = warningLabel(QStringLiteral("Warning1"),
                                         QStringLiteral("Con \"Si\" alla domanda 9. valorizare almeno un'opzione"), content);
            grid->addWidget(m_directorWarning, row++, 0, 1, 3);
        } else if (field.key == u"x1FunzioniConvenzioni") {
            m_functionsWarning = warningLabel(QStringLiteral("Warning29_1"),
                                          QStringLiteral("Obbligatoria risposta\na domanda 29 e/o 30"), content);
            // Placed in column 2 over two rows, starting one below the field's first: from first =
            // 10 it covers rows 11 and 12. The row counter does not move, since the label shares
            // rows with other widgets.
            grid->addWidget(m_functionsWarning, first + 1, 2, 2, 1);
        }
    }
    if (page.codesAfterField >= page.fields.size() && !page.codePrefix.isEmpty())
        grid->addWidget(buildCodes(page, content), row++, 0, 1, 3);
    return content;
}

QWidget* Si1aFormWidget::buildCodes(const Si1aPage& page, QWidget* parent)
{
    auto* block = new QWidget(parent);
    auto* layout = new QHBoxLayout(block);
    auto* codes = new QGridLayout;
    // Whole division: codeColumns must not be 0 and has to divide CODE_COUNT evenly, or the last
    // codes would get no editor.
    const int rows = Si1aPage::CODE_COUNT / page.codeColumns;
    for (int c = 0; c < page.codeColumns; ++c) {
        for (int r = 0; r < rows; ++r) {
            // Codes count from 1 and run down each column before the next: with 5 rows, c = 1 and
            // r = 2 give 8.
            const int i = c * rows + r + 1;
            // Takes the second character of the prefix: one starting with "x2" gives "d2CodEnte8"
            // for code 8.
            const QString control = QStringLiteral("d%1CodEnte%2").arg(page.codePrefix.mid(1, 1)).arg(i);
            auto* number = new QLabel(QString::number(i), block);
            number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            codes->addWidget(number, r, c * 2);
            codes->addWidget(m_editors->createCode(control, page.codeKey(i), block), r, c * 2 + 1);
        }
    }
    layout->addLayout(codes);
    auto* side = new QVBoxLayout;
    auto* note = new QLabel(page.codeNote.join(QLatin1Char('\n')), block);
    QFont f = note->font();
    f.setBold(true);
    note->setFont(f);
    side->addWidget(note);
    auto* list = new QPushButton(QStringLiteral("Visualizza Lista Codici"), block);
    connect(list, &QPushButton::clicked, this, [this] { m_logic.openCodeList(desktopOpener()); });
    side->addWidget(list);
    side->addStretch(1);
    layout->addLayout(side);
    layout->addStretch(1);
    return block;
}

void Si1aFormWidget::load()
{
    m_logic.open();
    m_editors->show(m_logic.values());
    // Serves as index into m_contents and as page number, so the values of shownVersion() must
    // follow the order of si1aPages().
    const int shown = int(m_logic.shownVersion());
    for (std::size_t i = 0; i < m_contents.size(); ++i)
        m_contents[i]->setVisible(int(i) == shown);
    for (int page = 0; page < pageCount(); ++page)
        scrollToTop(page);
    selectPage(shown);
    refresh();
}

void Si1aFormWidget::refresh()
{
    m_editors->show(m_logic.values());
    m_editors->radio(QStringLiteral("x1DecretoLegge"))->setVisible(m_logic.secretaryChoiceVisible());
    m_directorWarning->setVisible(m_logic.directorWarningVisible());
    m_functionsWarning->setVisible(m_logic.functionsWarningVisible());
    refreshSaveButton();
}

bool Si1aFormWidget::save()
{
    // The save count is passed as a function, so trackSaves() can read it at the moment it needs
    // it; closeForm() does the same.
    return trackSaves([this] { return m_logic.saveCount(); }, [this] { return m_logic.save(); });
}

void Si1aFormWidget::discard()
{
    // Only the save button is updated here; the editors keep their contents until the next
    // refresh() or load().
    m_logic.discard();
    refreshSaveButton();
}

void Si1aFormWidget::tick()
{
    if (!m_logic.rulesApply())
        return;
    flashWarnings({m_directorWarning, m_functionsWarning});
}

void Si1aFormWidget::print()
{
    const std::optional<Report> report = m_logic.print();
    if (report)
        showPreview(renderReport(m_folder, *report));
}

void Si1aFormWidget::closeForm()
{
    // closed() is emitted only when trackSaves() gives true; otherwise no signal goes out.
    if (trackSaves([this] { return m_logic.saveCount(); }, [this] { return m_logic.close(); }))
        emit closed();
}

} // namespace forms::ui
