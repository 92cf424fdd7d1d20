/*
 * Builds the common frame of a form as one vertical column: tool bar, text bars, a row of page
 * buttons, and the stack of pages. A subclass constructor adds the tools first, then the bars,
 * then the pages, because bars and the button row are both inserted just above the stack. The
 * index a page gets in the stack is also the id of its button, and selectPage() uses that number
 * to keep the two in step. A timer that runs while the form is visible recolours the legend and
 * then calls the subclass's tick().
 */
#include "forms/ui/form_widget.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "forms/ui/form_palette.h"
#include "forms/ui/report_preview_dialog.h"

namespace forms::ui {

namespace {

void colour(QWidget* w, const QColor& background, const QColor& foreground)
{
    // A plain child widget does not paint its Window colour by itself; without this only the text
    // colour would change.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::WindowText, foreground);
    w->setPalette(p);
}

} // namespace

FormWidget::FormWidget(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
    , m_toolBar(new QToolBar(this))
    , m_pageButtonRow(new QWidget(this))
    , m_pageButtons(new QButtonGroup(this))
    , m_pages(new QStackedWidget(this))
    , m_timer(new QTimer(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setIconSize(QSize(24, 24));
    m_layout->addWidget(m_toolBar);

    // The row gets its layout here but joins the form's column only when addPage() adds the first
    // page.
    auto* buttons = new QHBoxLayout(m_pageButtonRow);
    buttons->setContentsMargins(4, 4, 4, 4);
    // This stretch has to stay the last item, because addPage() inserts each button just before it
    // to keep the buttons on the left.
    buttons->addStretch(1);
    m_layout->addWidget(m_pages, 1);
    m_pageButtons->setExclusive(true);
    // idClicked comes from a click, not from setChecked(), so selectPage() can check a button
    // without calling itself again.
    connect(m_pageButtons, &QButtonGroup::idClicked, this, &FormWidget::selectPage);

    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (m_legend) {
            QPalette p = m_legend->palette();
            p.setColor(QPalette::WindowText, m_blink.tick() ? palette::legendDark() : palette::legendText());
            m_legend->setPalette(p);
        }
        tick();
    });
}

QToolButton* FormWidget::addToolButton(const QString& name, const QString& text, const QString& hint,
                                       int standardIcon)
{
    auto* button = new QToolButton(m_toolBar);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    // A tool bar does not pass its button style on to a tool button added as a widget, so it is
    // set again here.
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIcon(style()->standardIcon(QStyle::StandardPixmap(standardIcon)));
    m_toolBar->addWidget(button);
    return button;
}

void FormWidget::addSavePrintCloseTools(const std::function<void()>& print, const std::function<void()>& close)
{
    QToolButton* save = addToolButton(QStringLiteral("btnSalva"), QStringLiteral("Salva"),
                                      QStringLiteral("Salva modifiche"), QStyle::SP_DialogSaveButton);
    setSaveButton(save);
    addToolSeparator();
    QToolButton* printButton = addToolButton(QStringLiteral("ToolButton1"), QStringLiteral("Stampa"),
                                             QStringLiteral("Stampa prospetto"), QStyle::SP_FileDialogContentsView);
    addToolSeparator();
    QToolButton* closeButton = addToolButton(QStringLiteral("ToolButton3"), QStringLiteral("Chiudi"),
                                             QStringLiteral("Chiudi prospetto"), QStyle::SP_DialogCloseButton);
    // The local variable save hides the method of the same name, so the call needs this->. The
    // result is not used here.
    connect(save, &QToolButton::clicked, this, [this] { this->save(); });
    connect(printButton, &QToolButton::clicked, this, print);
    connect(closeButton, &QToolButton::clicked, this, close);
}

// Compares the write count before and after the action, independently of the action's result. If
// the count goes from 3 to 4, saved() is emitted even when the action returns false; if it stays
// at 3, nothing is emitted even on true. The button is refreshed first, so slots of saved() find
// it up to date.
bool FormWidget::trackSaves(const std::function<int()>& saveCount, const std::function<bool()>& action)
{
    const int before = saveCount();
    const bool result = action();
    refreshSaveButton();
    if (saveCount() != before)
        emit saved();
    return result;
}

// All labels share one flag, flipped once per call, so they flash together. Calling this twice in
// the same tick would put the old colour back. Grey is also the page background, so the text seems
// to vanish without the label being hidden.
void FormWidget::flashWarnings(const std::vector<QLabel*>& labels)
{
    m_warningsLit = !m_warningsLit;
    for (QLabel* label : labels) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, m_warningsLit ? palette::warning() : palette::grey());
        label->setPalette(p);
    }
}

QLabel* FormWidget::warningLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, palette::warning());
    label->setPalette(p);
    // A warning that comes and goes keeps its room, so the rows below never move under
    // the pointer when an answer makes it appear.
    QSizePolicy policy = label->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    label->setSizePolicy(policy);
    return label;
}

void FormWidget::addToolSeparator()
{
    m_toolBar->addSeparator();
}

// Each bar lands directly above the stack, so bars appear in the order of the calls. Once a page
// exists the button row is already there, and a new bar would land below it.
QLabel* FormWidget::addBar(const QString& text, const QColor& background, const QColor& foreground, bool blinking)
{
    auto* bar = new QLabel(text, this);
    QFont f = bar->font();
    f.setBold(true);
    bar->setFont(f);
    bar->setContentsMargins(6, 3, 6, 3);
    colour(bar, background, foreground);
    // The bars stand between the tool bar and the page buttons.
    m_layout->insertWidget(m_layout->indexOf(m_pages), bar);
    // One legend is remembered; a later blinking bar would take over the blinking from the earlier
    // one.
    if (blinking)
        m_legend = bar;
    return bar;
}

QScrollArea* FormWidget::addPage(const QString& name, QWidget* content, bool banner)
{
    // indexOf() is -1 until the row is in the layout, so it is inserted once, with the first page.
    if (m_layout->indexOf(m_pageButtonRow) < 0)
        m_layout->insertWidget(m_layout->indexOf(m_pages), m_pageButtonRow);

    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (banner) {
        auto* heading = new QLabel(name, holder);
        QFont f = heading->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.2);
        heading->setFont(f);
        heading->setAlignment(Qt::AlignCenter);
        heading->setContentsMargins(4, 4, 4, 4);
        colour(heading, QColor(0xFF, 0xFF, 0x00), Qt::black);
        column->addWidget(heading);
    }
    column->addWidget(content);
    // The scroll area stretches the holder to its own height; this takes up the spare room and
    // keeps short content at the top.
    column->addStretch(1);
    colour(holder, palette::grey(), Qt::black);

    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setWidget(holder);
    const int index = m_pages->addWidget(area);

    auto* button = new QToolButton(m_pageButtonRow);
    button->setText(name);
    button->setObjectName(QStringLiteral("page") + QString::number(index));
    button->setCheckable(true);
    button->setMinimumWidth(120);
    button->setStyleSheet(QStringLiteral("QToolButton { padding: 3px 8px; border: 1px solid #808080; background: #e8e8e8; }"
                                         "QToolButton:checked { background: #008080; color: white; font-weight: bold; }"));
    m_pageButtons->addButton(button, index);
    auto* row = static_cast<QHBoxLayout*>(m_pageButtonRow->layout());
    // The stretch is the last item: with it alone count() is 1 and the button goes to 0, the next
    // one to 1, and so on.
    row->insertWidget(row->count() - 1, button);
    if (index == 0)
        button->setChecked(true);
    return area;
}

QScrollArea* FormWidget::pageArea(int page) const
{
    return qobject_cast<QScrollArea*>(m_pages->widget(page));
}

void FormWidget::scrollToTop(int page)
{
    if (QScrollArea* area = pageArea(page))
        area->verticalScrollBar()->setValue(0);
}

void FormWidget::hidePageButtons()
{
    m_pageButtonRow->hide();
}

int FormWidget::pageCount() const
{
    return m_pages->count();
}

int FormWidget::currentPage() const
{
    return m_pages->currentIndex();
}

namespace {
const char* const FIELD_KEY = "settingsKey";
}

void FormWidget::markField(QWidget* control, const QString& key)
{
    control->setProperty(FIELD_KEY, key);
}

// Searches page by page and stops at the first control marked with the key. The page is selected
// before scrolling and focusing, because a widget on a hidden page cannot take the focus at once,
// and because pageSelected() may itself move the scroll bar.
bool FormWidget::showField(const QString& key)
{
    for (int page = 0; page < m_pages->count(); ++page) {
        const QList<QWidget*> controls = m_pages->widget(page)->findChildren<QWidget*>();
        for (QWidget* control : controls) {
            if (control->property(FIELD_KEY).toString() != key)
                continue;
            selectPage(page);
            if (QScrollArea* area = pageArea(page))
                area->ensureWidgetVisible(control);
            // A group of choices takes the focus on its first button.
            QWidget* target = control;
            // When neither the control nor a child accepts Tab, the target remains the control
            // itself.
            if (!(control->focusPolicy() & Qt::TabFocus)) {
                for (QWidget* child : control->findChildren<QWidget*>()) {
                    if (child->focusPolicy() & Qt::TabFocus) {
                        target = child;
                        break;
                    }
                }
            }
            target->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}

// A number outside the stack is ignored. pageSelected() runs even when the page was already the
// current one.
void FormWidget::selectPage(int page)
{
    if (page < 0 || page >= m_pages->count())
        return;
    m_pages->setCurrentIndex(page);
    if (QAbstractButton* button = m_pageButtons->button(page))
        button->setChecked(true);
    pageSelected(page);
}

// Does nothing until setSaveButton() has been called. isModified() is pure virtual here, so the
// earliest place to call this is the subclass constructor.
void FormWidget::refreshSaveButton()
{
    if (m_saveButton)
        m_saveButton->setEnabled(isModified());
}

void FormWidget::showPreview(const QString& html)
{
    ReportPreviewDialog preview(html, this);
    preview.exec();
}

// Ticks run only while the form is visible, so a hidden form neither blinks nor calls tick().
void FormWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_timer->start();
}

void FormWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_timer->stop();
}

} // namespace forms::ui
