/*
 * Builds and runs a one-page form of twelve number boxes with five warnings placed around them.
 * The logic object holds the values: load opens it and copies them into the boxes, and each edit
 * goes back through edited, which then refreshes the warnings and the save button. Opening has a
 * second stage, afterShown, that waits until the form is visible. Boxes and warnings count from 1
 * towards the logic and from 0 in the arrays.
 */
#include "forms/ui/cococo_form_widget.h"

#include <QGridLayout>
#include <QLabel>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include "forms/form_values.h"
#include "forms/report.h"
#include "forms/ui/form_palette.h"
#include "forms/ui/number_box.h"

namespace forms::ui {

CoCoCoFormWidget::CoCoCoFormWidget(store::SurveyState& state, const base::ProgramFolder& folder,
                                   base::Prompter& prompter, QWidget* parent)
    : FormWidget(parent)
    , m_folder(folder)
    , m_logic(state, folder, prompter)
{
    setObjectName(QStringLiteral("TdlgDetailCoCoCo"));
    addSavePrintCloseTools([this] { print(); }, [this] { closeForm(); });

    addBar(QStringLiteral("                    Gestione Dati CO.CO.CO"), QColor(0xFF, 0xFF, 0x00), Qt::black);
    addBar(QStringLiteral("COMPARTO REGIONI ED AUTONOMIE LOCALI"), palette::teal(), palette::legendText());
    addBar(QStringLiteral("Questo quadro va compilato se la domanda 6. nella \"S.I. 1 - Generale\" ha valore positivo"),
           palette::olive(), palette::legendText(), true);

    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setColumnStretch(0, 1);
    grid->setColumnMinimumWidth(2, 260);
    int row = 0;
    auto* head = new QLabel(QStringLiteral("Valori"), page);
    QFont bold = head->font();
    bold.setBold(true);
    head->setFont(bold);
    grid->addWidget(head, row++, 1, Qt::AlignCenter);

    // The labels must exist before the layout loop below, which places them by index; they stay
    // hidden until showWarnings has a text for them.
    for (int i = 0; i < CoCoCoFormLogic::WARNING_COUNT; ++i) {
        m_warnings[std::size_t(i)] = warningLabel(QStringLiteral("Warning") + QString::number(i + 1), QString(), page);
        m_warnings[std::size_t(i)]->hide();
    }

    // Where each warning stands: beside groups 1, 3 and 5, under question 2, above question 4.
    const int firstBoxOfGroup[] = {1, 4, 5, 9, 10};
    // Both ends are inclusive and count from 1: the third group runs from box 5 to box 8, the
    // second is box 4 alone.
    const int lastBoxOfGroup[] = {3, 4, 8, 9, 12};
    for (int g = 0; g < 5; ++g) {
        if (g == 3)
            grid->addWidget(m_warnings[3], row++, 0, 1, 3);
        const int top = row;
        for (int b = firstBoxOfGroup[g]; b <= lastBoxOfGroup[g]; ++b) {
            const CoCoCoFormLogic::Box& def = CoCoCoFormLogic::boxes()[std::size_t(b - 1)];
            auto questionLabel = [&] {
                auto* question = new QLabel(def.heading, page);
                question->setWordWrap(true);
                question->setFont(bold);
                return question;
            };
            QLabel* left = nullptr;
            // Without a label the heading itself is the question beside the box; otherwise a
            // heading takes its own row above the indented label.
            if (def.label.isEmpty()) {
                left = questionLabel();
            } else {
                if (!def.heading.isEmpty())
                    grid->addWidget(questionLabel(), row++, 0, 1, 2);
                left = new QLabel(QStringLiteral("        ") + def.label, page);
            }
            auto* box = new NumberBox(page);
            box->setObjectName(def.control);
            markField(box, def.key);
            box->setMaxChars(CoCoCoFormLogic::MAX_LENGTH);
            box->setFixedWidth(120);
            m_boxes[std::size_t(b - 1)] = box;
            // The box number is captured by value because the signal fires after the loop has
            // ended.
            connect(box, &NumberBox::valueEdited, this, [this, b](double value) { edited(b, value); });
            grid->addWidget(left, row, 0);
            grid->addWidget(box, row++, 1);
        }
        // The row counter is now past the group's last box, so the difference also covers heading
        // rows: three boxes and one heading give a span of 4.
        if (g == 0 || g == 2 || g == 4)
            grid->addWidget(m_warnings[std::size_t(g)], top, 2, row - top, 1);
        if (g == 1)
            grid->addWidget(m_warnings[1], row++, 0, 1, 3);
    }
    addPage(QStringLiteral("S.I. 1 CoCoCo"), page, false);
    hidePageButtons();
    refreshSaveButton();
}

void CoCoCoFormWidget::load()
{
    scrollToTop(0);
    m_logic.open();
    showValues();
    // Its notices come once the form is on screen, never over the previous window.
    m_openingPending = true;
    // A form already on screen may get no show event after this, so the second stage is queued
    // here; otherwise showEvent queues it.
    if (isVisible())
        QTimer::singleShot(0, this, &CoCoCoFormWidget::afterShown);
}

void CoCoCoFormWidget::showValues()
{
    for (int b = 1; b <= CoCoCoFormLogic::COUNT; ++b) {
        NumberBox* box = m_boxes[std::size_t(b - 1)];
        box->setValue(double(m_logic.value(b)));
        box->setEnabled(m_logic.inputEnabled());
    }
    showWarnings();
    refreshSaveButton();
}

void CoCoCoFormWidget::showEvent(QShowEvent* event)
{
    FormWidget::showEvent(event);
    if (m_openingPending)
        QTimer::singleShot(0, this, &CoCoCoFormWidget::afterShown);
}

void CoCoCoFormWidget::afterShown()
{
    // Both load and showEvent can queue this call, and the flag lets only the first one through.
    // If the form was hidden before the timer fired, the flag stays set and the next showEvent
    // tries again.
    if (!m_openingPending || !isVisible())
        return;
    // Cleared before the logic is called, so a show event arriving during that call does not queue
    // a second round.
    m_openingPending = false;
    if (m_logic.opened())
        showValues();
}

bool CoCoCoFormWidget::save()
{
    return trackSaves([this] { return m_logic.saveCount(); }, [this] { return m_logic.save(); });
}

void CoCoCoFormWidget::discard()
{
    m_logic.discard();
    refreshSaveButton();
}

void CoCoCoFormWidget::edited(int box, double value)
{
    m_logic.setValue(box, storedInteger(value));
    showWarnings();
    refreshSaveButton();
}

void CoCoCoFormWidget::showWarnings()
{
    for (int i = 1; i <= CoCoCoFormLogic::WARNING_COUNT; ++i) {
        QLabel* label = m_warnings[std::size_t(i - 1)];
        // No value means no warning: the label is emptied and hidden, so a message goes away once
        // an edit makes the logic stop returning it.
        const std::optional<QString> text = m_logic.warning(i);
        label->setText(text.value_or(QString()));
        label->setVisible(text.has_value());
    }
}

void CoCoCoFormWidget::tick()
{
    flashWarnings({m_warnings.begin(), m_warnings.end()});
}

void CoCoCoFormWidget::print()
{
    const std::optional<Report> report = m_logic.print();
    if (report)
        showPreview(renderReport(m_folder, *report));
}

void CoCoCoFormWidget::closeForm()
{
    // The signal is sent only on a true result, so a close that the logic turns down leaves
    // listeners uninformed.
    if (trackSaves([this] { return m_logic.saveCount(); }, [this] { return m_logic.close(); }))
        emit closed();
}

} // namespace forms::ui
