/*
 * Builds a form of similar pages from the field definitions of its logic object and keeps the
 * widgets in step with it. The values live in m_logic: an edit reaches it by field key, and
 * refresh() then shows the values, warnings and colours that result. Saving and closing are passed
 * to the logic through trackSaves(), together with a way to read its save count. The pages must be
 * built before load() or refresh() runs, since both use the labels and editors made there.
 */
#include "forms/ui/si1a_conv_form_widget.h"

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

Si1aConvFormWidget::Si1aConvFormWidget(store::SurveyState& state, const base::ProgramFolder& folder,
                                       base::Prompter& prompter, QWidget* parent)
    : FormWidget(parent)
    , m_folder(folder)
    , m_logic(state, folder, prompter)
    , m_editors(new FieldEditors(this))
{
    setObjectName(QStringLiteral("TdlgDetailSI_1A_CONV"));
    addSavePrintCloseTools([this] { print(); }, [this] { closeForm(); });

    addBar(QStringLiteral("                                       I campi in giallo sono obbligatori"),
           palette::olive(), palette::legendText(), true);

    // Pages are numbered from 1 in keys and labels, but arrays count from 0: page 1 is pages()[0]
    // and m_warnings[0].
    for (int n = 1; n <= Si1aConvFormLogic::PAGE_COUNT; ++n)
        addPage(Si1aConvFormLogic::pages()[std::size_t(n - 1)].title, buildPage(n));

    // After an edit all fields are shown again, not just the edited one, so a value the logic
    // changes elsewhere appears at once.
    connect(m_editors, &FieldEditors::choiceEdited, this, [this](const QString& key, int index) {
        m_logic.setChoice(key, index);
        refresh();
    });
    connect(m_editors, &FieldEditors::textEdited, this, [this](const QString& key, const QString& text) {
        m_logic.setText(key, text);
        refresh();
    });
    refreshSaveButton();
}

QWidget* Si1aConvFormWidget::buildPage(int n)
{
    const Si1aConvFormLogic::Page& page = Si1aConvFormLogic::pages()[std::size_t(n - 1)];
    auto* content = new QWidget;
    auto* grid = new QGridLayout(content);
    grid->setColumnStretch(0, 1);
    grid->setVerticalSpacing(4);
    int row = 0;
    for (const FieldDef& field : page.fields) {
        // The lead code shares its cell with a button, so its row is laid out by hand. It is a
        // text field, and the continue keeps it away from the radio group code at the end of the
        // loop.
        if (field.key == Si1aConvFormLogic::leadCodeKey(n)) {
            auto* label = new QLabel(field.label, content);
            label->setWordWrap(true);
            grid->addWidget(label, row, 0);
            auto* box = new QWidget(content);
            auto* line = new QHBoxLayout(box);
            line->setContentsMargins(0, 0, 0, 0);
            line->addWidget(m_editors->create(field, box));
            auto* codes = new QPushButton(QStringLiteral("Vis. Codici"), box);
            connect(codes, &QPushButton::clicked, this, [this] { m_logic.openCodeList(desktopOpener()); });
            line->addWidget(codes);
            grid->addWidget(box, row++, 1, Qt::AlignLeft);
            continue;
        }
        // The heading is drawn here rather than by addRow(), so that the page's warning can stand
        // between it and the first option. The field is then added from a copy without heading, or
        // the heading would appear twice. refresh() uses the warning of each page without a null
        // test, so each page needs a field with a heading.
        if (!field.heading.isEmpty()) {
            auto* heading = new QLabel(field.heading, content);
            QFont f = heading->font();
            f.setBold(true);
            heading->setFont(f);
            grid->addWidget(heading, row++, 0, 1, 3);
            m_warnings[std::size_t(n - 1)] = warningLabel(QStringLiteral("Warning") + QString::number(n),
                                                      QStringLiteral("E' obbligatorio selezionare tutte le opzioni che seguono:"),
                                                      content);
            grid->addWidget(m_warnings[std::size_t(n - 1)], row++, 0, 1, 3);
            FieldDef plain = field;
            plain.heading.clear();
            m_editors->addRow(plain, grid, row, content);
        } else {
            m_editors->addRow(field, grid, row, content);
        }
        // Each field that gets this far must be a radio field, because the group is used without a
        // null test.
        RadioGroup* group = m_editors->radio(field.key);
        if (field.key == Si1aConvFormLogic::stipulationKey(n)) {
            // This is only the starting colour; load() sets the one of page 1 again from the
            // logic.
            group->setBackground(n == 1 ? palette::required() : palette::optional());
            if (n == 1) {
                m_stipulationWarning =
                    warningLabel(QStringLiteral("WWarning1"), QStringLiteral("E' obbligatorio \nselezionare SI o NO"), content);
                // The row counter already stands past the field just added, so row - 1 puts the
                // warning beside it.
                grid->addWidget(m_stipulationWarning, row - 1, 2);
            }
        } else {
            group->setBackground(palette::grey());
        }
    }
    return content;
}

void Si1aConvFormWidget::load()
{
    m_logic.open();
    m_editors->show(m_logic.values());
    scrollToTop(1);
    selectPage(0);
    // The warning and colour of the page 1 stipulation are set on loading; refresh() does not
    // touch them.
    m_stipulationWarning->setVisible(m_logic.stipulationWarningVisible());
    m_editors->radio(Si1aConvFormLogic::stipulationKey(1))
        ->setBackground(m_logic.stipulationRequired() ? palette::required() : palette::optional());
    refresh();
}

void Si1aConvFormWidget::refresh()
{
    m_editors->show(m_logic.values());
    for (int n = 1; n <= Si1aConvFormLogic::PAGE_COUNT; ++n) {
        // The labels exist because the constructor has run buildPage() for each page.
        m_warnings[std::size_t(n - 1)]->setVisible(m_logic.pageWarningVisible(n));
        m_editors->text(Si1aConvFormLogic::leadCodeKey(n))
            ->setBaseColour(m_logic.leadCodeRequired(n) ? palette::required() : palette::optional());
    }
    refreshSaveButton();
}

bool Si1aConvFormWidget::save()
{
    // The save count is passed as a function, not a number, so it can be read both before and
    // after the save.
    return trackSaves([this] { return m_logic.saveCount(); }, [this] { return m_logic.save(); });
}

void Si1aConvFormWidget::discard()
{
    m_logic.discard();
    refreshSaveButton();
}

void Si1aConvFormWidget::tick()
{
    // Only the page warnings are flashed; m_stipulationWarning is not among them.
    flashWarnings({m_warnings.begin(), m_warnings.end()});
}

void Si1aConvFormWidget::print()
{
    showPreview(renderReport(m_folder, m_logic.print()));
}

void Si1aConvFormWidget::closeForm()
{
    // Closing is wrapped like save(), so that a save made on the way out is counted too. closed()
    // is emitted only on a true result.
    if (trackSaves([this] { return m_logic.saveCount(); }, [this] { return m_logic.close(); }))
        emit closed();
}

} // namespace forms::ui
