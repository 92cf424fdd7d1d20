/*
 * Shows and edits the values held by m_logic on four pages of controls. Text and number boxes are
 * registered by settings key in m_texts and m_numbers while the pages are built, and showValues()
 * later walks those maps to fill them. An edit travels the other way: the control's signal writes
 * to m_logic, then refreshSaveButton() updates the save button. m_showing separates the two
 * directions: it is true while code fills controls, and the edit handlers return at once when they
 * see it. Saving, closing and printing compare the logic's write count to decide whether saved()
 * is emitted.
 */
#include "forms/ui/general_form_widget.h"

#include <algorithm>

#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include "forms/ui/form_line_edit.h"
#include "forms/ui/form_palette.h"
#include "forms/ui/institution_list_dialog.h"
#include "forms/ui/number_box.h"
#include "forms/ui/radio_group.h"

namespace forms::ui {

namespace {

/// The notes memo: Enter does not start a new line.
class NotesEdit : public QPlainTextEdit
{
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    // Swallows both the main Return key and the keypad Enter. The event is accepted so that it
    // does not travel on to the parent widget. Text set by code does not pass through here, so
    // stored notes that contain line breaks are shown with them.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            event->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }
};

QLabel* label(const QString& text, QWidget* parent, bool bold = false)
{
    auto* l = new QLabel(text, parent);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

QLabel* heading(const QString& text, QWidget* parent)
{
    QLabel* l = label(text, parent, true);
    l->setContentsMargins(0, 10, 0, 2);
    return l;
}

// Puts two widgets into one grid cell, such as a phone prefix and its number. The layout moves
// both into the new box, and the stretch keeps them together on the left.
QWidget* pair(QWidget* first, QWidget* second, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(first);
    line->addWidget(second);
    line->addStretch(1);
    return box;
}

} // namespace

GeneralFormWidget::GeneralFormWidget(store::SurveyState& state, const base::ProgramFolder& folder,
                                     base::Prompter& prompter, InstitutionLookup& institutions,
                                     std::function<QString()> entityCode, QWidget* parent)
    : FormWidget(parent)
    , m_logic(state, folder, prompter, institutions, std::move(entityCode))
    , m_folder(folder)
{
    setObjectName(QStringLiteral("TdlgEnte"));
    setWindowTitle(QStringLiteral("Prospetto Informativo"));
    QToolButton* save = addToolButton(QStringLiteral("btnSave"), QStringLiteral("Salva"),
                                      QStringLiteral("Salva modifiche"), QStyle::SP_DialogSaveButton);
    setSaveButton(save);
    QToolButton* printButton = addToolButton(QStringLiteral("ToolButton3"), QStringLiteral("Stampa"),
                                             QStringLiteral("Visualizza prospetto\nper la stampa"),
                                             QStyle::SP_FileDialogContentsView);
    QToolButton* help = addToolButton(QStringLiteral("ToolButton4"), QStringLiteral("Guida"),
                                      QStringLiteral("Guida alla compilazione"), QStyle::SP_DialogHelpButton);
    addToolSeparator();
    QToolButton* closeButton = addToolButton(QStringLiteral("ToolButton2"), QStringLiteral("Chiudi"),
                                             QStringLiteral("Chiudi prospetto"), QStyle::SP_DialogCloseButton);
    connect(save, &QToolButton::clicked, this, [this] { this->save(); });
    connect(printButton, &QToolButton::clicked, this, &GeneralFormWidget::print);
    // The topic is asked for at the click, not when the form is built. The form does not open the
    // help itself; it passes file and context on through the signal.
    connect(help, &QToolButton::clicked, this, [this] {
        const HelpTopic topic = m_logic.help();
        emit helpRequested(topic.file, topic.context);
    });
    connect(closeButton, &QToolButton::clicked, this, &GeneralFormWidget::closeForm);

    addBar(QStringLiteral("Prospetto Informativo"), palette::teal(), Qt::white);
    // The leading spaces push the text to the right within the left-aligned bar. The last argument
    // makes this bar the legend that the base class blinks.
    addBar(QString(39, QLatin1Char(' ')) + QStringLiteral("I campi in giallo sono obbligatori"), palette::olive(),
           palette::legendText(), true);

    // The order of these calls fixes the page numbers 0 to 3. load() opens page 0 and
    // pageSelected() tests for page 2, so a new page in between means changing those numbers too.
    addPage(QStringLiteral("ISTITUZIONE"), buildInstitutionPage(), false);
    addPage(QStringLiteral("COMPONENTI COLLEGIO"), buildAuditorsPage(), false);
    addPage(QStringLiteral("RESPONSABILI"), buildContactsPage(), false);
    addPage(QStringLiteral("TAB. COMPILATE"), buildTablesPage(), false);
    // Possible only now: it calls the virtual isModified(), which needs m_logic and this class to
    // be in place.
    refreshSaveButton();
}

// Creates the box for one settings key and ties it to the logic. The key must be known to
// GeneralFormLogic::textField(), whose entry supplies the object name, the length limit and
// whether the field is required; the pointer is used without a further check after the assertion.
// Give each key a single box, because belfioreLeft() and useBelfiore() find their boxes by key.
FormLineEdit* GeneralFormWidget::textBox(const QString& key, QWidget* parent)
{
    const GeneralFormLogic::TextField* field = GeneralFormLogic::textField(key);
    Q_ASSERT(field);
    auto* edit = new FormLineEdit(parent);
    edit->setObjectName(field->control);
    markField(edit, key);
    edit->setUpperCase(true);
    edit->setBaseColour(field->required ? palette::required() : palette::optional());
    // A limit of zero or less means no limit, and then the layout chooses the width.
    if (field->maxLength > 0) {
        edit->setMaxLength(field->maxLength);
        const int chars = std::min(field->maxLength, 40);
        // Half the width of a W per character, plus 24 pixels, with at most 40 characters counted.
        // If W is 15 pixels wide, a limit of 4 gives 15 * 4 / 2 + 24 = 54 pixels, and a limit of
        // 100 counts as 40 and gives 324. Multiplying before the integer division loses less to
        // rounding.
        edit->setFixedWidth(QFontMetrics(edit->font()).horizontalAdvance(QLatin1Char('W')) * chars / 2 + 24);
    }
    // The key is captured by value because the handler outlives this call. QLineEdit emits
    // textEdited for the user's edits and not for setText().
    connect(edit, &QLineEdit::textEdited, this, [this, key](const QString& text) {
        if (m_showing)
            return;
        m_logic.setText(key, text);
        refreshSaveButton();
    });
    m_texts.insert(key, edit);
    return edit;
}

QWidget* GeneralFormWidget::buildInstitutionPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    // The last widget of each line carries row++; the others on that line use row unchanged. When
    // adding a widget to the end of a line, move the increment to it, or the widget lands one row
    // lower.
    int row = 0;
    auto key = [](const char* k) { return QString::fromLatin1(k); };

    grid->addWidget(label(QStringLiteral("Amministrazione/Ente"), page, true), row, 0);
    FormLineEdit* ente = textBox(key("ENTE"), page);
    QFont bold = ente->font();
    bold.setBold(true);
    ente->setFont(bold);
    // Tab passes over this box, while a mouse click can still enter it.
    ente->setFocusPolicy(Qt::ClickFocus);
    grid->addWidget(ente, row++, 1, 1, 4);

    grid->addWidget(label(QStringLiteral("Codice Belfiore"), page), row, 0);
    FormLineEdit* belfiore = textBox(key("BELFIORE"), page);
    // The IGOP box can change as a result, so belfioreLeft() also updates that second box.
    connect(belfiore, &FormLineEdit::left, this, &GeneralFormWidget::belfioreLeft);
    grid->addWidget(belfiore, row, 1);
    grid->addWidget(label(QStringLiteral("Il Codice Belfiore o Codice Catastale\nè formato da 4 caratteri  ed è "
                                         "utilizzato\nanche per generare i Cod. Fiscali"),
                          page),
                    row++, 2, 2, 2);
    grid->addWidget(label(QStringLiteral("Codice IGOP"), page), row, 0);
    grid->addWidget(textBox(key("IGOP"), page), row++, 1);
    auto* codes = new QPushButton(QStringLiteral("Visualizza Lista Codici"), page);
    codes->setObjectName(QStringLiteral("Button3"));
    connect(codes, &QPushButton::clicked, this, &GeneralFormWidget::showCodeList);
    grid->addWidget(codes, row++, 1, 1, 2, Qt::AlignLeft);

    grid->addWidget(label(QStringLiteral("Partita IVA:"), page), row, 0);
    grid->addWidget(textBox(key("PIVA"), page), row, 1);
    grid->addWidget(label(QStringLiteral("Codice Fiscale"), page), row, 2, Qt::AlignRight);
    grid->addWidget(textBox(key("CODFIS"), page), row++, 3);
    grid->addWidget(label(QStringLiteral("Telefono:"), page), row, 0);
    // One statement per box: the order of creation is the order of the Tab key.
    FormLineEdit* phonePrefix = textBox(key("PREFTEL"), page);
    FormLineEdit* phone = textBox(key("TEL"), page);
    grid->addWidget(pair(phonePrefix, phone, page), row++, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("Fax:"), page), row, 0);
    FormLineEdit* faxPrefix = textBox(key("PREFFAX"), page);
    FormLineEdit* fax = textBox(key("FAX"), page);
    grid->addWidget(pair(faxPrefix, fax, page), row++, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("E-mail"), page), row, 0);
    grid->addWidget(textBox(key("EMAIL"), page), row++, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("Indirizzo:"), page), row, 0);
    grid->addWidget(textBox(key("VIA"), page), row, 1, 1, 2);
    QLabel* numberLabel = label(QStringLiteral("N."), page);
    FormLineEdit* number = textBox(key("NUMCIV"), page);
    grid->addWidget(pair(numberLabel, number, page), row++, 3);
    grid->addWidget(label(QStringLiteral("C.A.P:"), page), row, 0);
    grid->addWidget(textBox(key("CAP"), page), row, 1);
    grid->addWidget(label(QStringLiteral("Città:"), page), row, 2, Qt::AlignRight);
    grid->addWidget(textBox(key("CITTA"), page), row++, 3);
    grid->addWidget(label(QStringLiteral("Prov.:"), page), row, 2, Qt::AlignRight);
    grid->addWidget(textBox(key("PROV"), page), row++, 3);
    grid->addWidget(label(QStringLiteral("Indirizzo pagina WEB dell'Ente:"), page), row, 0);
    grid->addWidget(textBox(key("INDIRIZZO_WEB_ENTE"), page), row++, 1, 1, 4);

    m_populationClass = new RadioGroup(
        QStringLiteral("Indicare gli abitanti dell'Ente"),
        {QStringLiteral("Ente con meno di 15.000 abitanti"), QStringLiteral("Ente con   più   di  15.000 abitanti")},
        Qt::Vertical, page);
    m_populationClass->setObjectName(QStringLiteral("rgTipoente"));
    m_entityKind = new RadioGroup(QStringLiteral("Indicare il tipo di Ente"),
                                  {QStringLiteral("Comune "), QStringLiteral("Unione di Comuni"),
                                   QStringLiteral("Comunità Montana")},
                                  Qt::Vertical, page);
    m_entityKind->setObjectName(QStringLiteral("rgTipoente2"));
    // Both groups share one handler and differ only in the settings key. A structured binding
    // cannot be captured by its plain name in C++17, hence k = k, which also gives each handler
    // its own copy of the key.
    for (auto [group, k] : {std::pair{m_populationClass, QStringLiteral("TIPOENTE")},
                            std::pair{m_entityKind, QStringLiteral("TIPOENTE_UNIONE_COMUNI")}}) {
        connect(group, &RadioGroup::chosen, this, [this, k = k](int index) {
            if (m_showing)
                return;
            m_logic.setChoice(k, index);
            refreshSaveButton();
        });
    }
    grid->addWidget(m_populationClass, row, 0, 1, 2);
    grid->addWidget(m_entityKind, row++, 2, 1, 2);
    grid->setColumnStretch(4, 1);
    return page;
}

QWidget* GeneralFormWidget::buildAuditorsPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    int row = 0;
    grid->addWidget(label(QStringLiteral("COGNOME:"), page, true), row, 1);
    grid->addWidget(label(QStringLiteral("NOME:"), page, true), row, 2);
    grid->addWidget(label(QStringLiteral("e-mail"), page, true), row++, 3);
    for (int i = 1; i <= 6; ++i) {
        const QString n = QString::number(i);
        if (i == 1)
            grid->addWidget(label(QStringLiteral("PRESIDENTE:"), page, true), row, 0);
        else if (i == 2)
            grid->addWidget(label(QStringLiteral("COMPONENTI:"), page, true), row, 0);
        grid->addWidget(textBox(QStringLiteral("COGN") + n, page), row, 1);
        grid->addWidget(textBox(QStringLiteral("NOME") + n, page), row, 2);
        grid->addWidget(textBox(QStringLiteral("E_MAIL") + n, page), row++, 3);
    }
    QLabel* note = label(QStringLiteral("Inserire \"NESSUNO\"in mancanza"), page, true);
    QPalette p = note->palette();
    p.setColor(QPalette::WindowText, palette::warning());
    note->setPalette(p);
    grid->addWidget(note, row++, 1, 1, 3);
    grid->setColumnStretch(4, 1);
    // By now row is the first unused one: the headings take row 0, the six people 1 to 6 and the
    // note 7, so the spare height goes to row 8.
    grid->setRowStretch(row, 1);
    return page;
}

// Adds the three lines of one person and moves the caller's row on by three, so the next widget
// can go straight to row. The first person's keys have no number: person 1 uses RESPCOGN, person 2
// RESPCOGN2 and person 3 RESPCOGN3.
void GeneralFormWidget::addPerson(QGridLayout* grid, int& row, int person, QWidget* parent)
{
    const QString n = person == 1 ? QString() : QString::number(person);
    auto box = [&](const char* base) { return textBox(QString::fromLatin1(base) + n, parent); };
    grid->addWidget(label(QStringLiteral("COGNOME"), parent), row, 0);
    grid->addWidget(box("RESPCOGN"), row, 1);
    grid->addWidget(label(QStringLiteral("NOME"), parent), row, 2, Qt::AlignRight);
    grid->addWidget(box("RESPNOME"), row++, 3);
    grid->addWidget(label(QStringLiteral("TELEFONO"), parent), row, 0);
    // One statement per box: the order of creation is the order of the Tab key.
    FormLineEdit* phonePrefix = box("RESPPREFTEL");
    FormLineEdit* phone = box("RESPTEL");
    grid->addWidget(pair(phonePrefix, phone, parent), row, 1);
    grid->addWidget(label(QStringLiteral("FAX"), parent), row, 2, Qt::AlignRight);
    FormLineEdit* faxPrefix = box("RESPPREFFAX");
    FormLineEdit* fax = box("RESPFAX");
    grid->addWidget(pair(faxPrefix, fax, parent), row++, 3);
    grid->addWidget(label(QStringLiteral("EMAIL"), parent), row, 0);
    grid->addWidget(box("RESPEMAIL"), row++, 1, 1, 3);
}

QWidget* GeneralFormWidget::buildContactsPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    int row = 0;
    grid->addWidget(heading(QStringLiteral("Responsabile Procedimento Amministrativo"), page), row++, 0, 1, 4);
    grid->addWidget(label(QStringLiteral("(in assenza di tale indicazione sarà considerato responsabile il direttore "
                                         "generale)"),
                          page),
                    row++, 0, 1, 4);
    addPerson(grid, row, 1, page);
    // An empty heading serves as the gap between the first two people.
    grid->addWidget(heading(QString(), page), row++, 0, 1, 4);
    addPerson(grid, row, 2, page);
    grid->addWidget(heading(QStringLiteral("Referente da contattare"), page), row++, 0, 1, 4);
    addPerson(grid, row, 3, page);

    grid->addWidget(heading(QStringLiteral("DOMANDE PRESENTI IN CIRCOLARE"), page), row++, 0, 1, 4);
    for (const GeneralFormLogic::Question& q : GeneralFormLogic::questions()) {
        // This text has no box and no key. It is placed just before the question numbered 31, so
        // its position depends on the order in which questions() lists them.
        if (q.number == 31)
            grid->addWidget(label(QStringLiteral("13 - Non Compilare"), page), row++, 0, 1, 4);
        QLabel* text = label(q.label, page);
        text->setWordWrap(true);
        grid->addWidget(text, row, 0, 1, 3);
        auto* box = new NumberBox(page);
        box->setObjectName(q.control);
        markField(box, q.key);
        box->setMaxChars(GeneralFormLogic::QUESTION_MAX_LENGTH);
        box->setBaseColour(q.required ? palette::required() : palette::optional());
        box->setFixedWidth(110);
        // The handler needs its own copy of the key, because q refers to the list element only
        // during the loop.
        const QString key = q.key;
        connect(box, &NumberBox::valueEdited, this, [this, key](double value) {
            if (m_showing)
                return;
            m_logic.setNumber(key, value);
            refreshSaveButton();
        });
        m_numbers.insert(key, box);
        grid->addWidget(box, row++, 3, Qt::AlignLeft);
    }

    grid->addWidget(heading(QStringLiteral("NOTE E CHIARIMENTI ALLA RILEVAZIONE     (max 1500 caratteri)"), page), row++,
                    0, 1, 4);
    m_notes = new NotesEdit(page);
    m_notes->setObjectName(QStringLiteral("dsugg"));
    m_notes->setMinimumHeight(120);
    // Unlike textEdited, textChanged is also emitted when code sets the text, so notesChanged()
    // depends on m_showing to tell the two apart.
    connect(m_notes, &QPlainTextEdit::textChanged, this, &GeneralFormWidget::notesChanged);
    grid->addWidget(m_notes, row++, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return page;
}

QWidget* GeneralFormWidget::buildTablesPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    m_tables = new QListWidget(page);
    m_tables->setObjectName(QStringLiteral("jvlb1"));
    markField(m_tables, QStringLiteral("TABCOMP"));
    // The position of a caption is its row number in the logic, both in setTableRow() and in
    // tableRows(), so the list must not be sorted or given extra rows in between.
    for (const QString& caption : TabcompRows::captions()) {
        auto* item = new QListWidgetItem(caption, m_tables);
        // The flags leave out selection, so a row can be ticked but not highlighted.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Room for all rows and one more, so the list need not scroll by itself inside the scrolling
    // page. With a row height of 18 and 10 rows it would be 18 * 11 = 198 pixels. The items have
    // to exist first, since sizeHintForRow(0) is -1 for an empty list.
    m_tables->setMinimumHeight(m_tables->sizeHintForRow(0) * (TabcompRows::ROW_COUNT + 1));
    // Connected after the list is filled, so the initial unticking is not taken for an edit.
    // itemChanged is also emitted when code changes a tick, which is why the handler checks
    // m_showing.
    connect(m_tables, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (m_showing)
            return;
        m_logic.setTableRow(m_tables->row(item), item->checkState() == Qt::Checked);
        refreshSaveButton();
    });
    column->addWidget(m_tables);
    return page;
}

// Copies every value from the logic into the controls. m_showing must stay true throughout:
// setting the notes and the ticks emits change signals, and without the flag these would write
// back into the logic while values and rows are still being read from it. The pages must have been
// built before this runs.
void GeneralFormWidget::showValues()
{
    m_showing = true;
    const FormValues& values = m_logic.values();
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it)
        it.value()->setText(values.text(it.key()));
    for (auto it = m_numbers.cbegin(); it != m_numbers.cend(); ++it)
        it.value()->setValue(values.number(it.key()));
    m_populationClass->setIndex(values.choice(QStringLiteral("TIPOENTE")));
    m_entityKind->setIndex(values.choice(QStringLiteral("TIPOENTE_UNIONE_COMUNI")));
    m_notes->setPlainText(values.text(QStringLiteral("SUGG")));
    const TabcompRows::Rows& rows = m_logic.tableRows();
    for (int r = 0; r < TabcompRows::ROW_COUNT; ++r)
        m_tables->item(r)->setCheckState(rows[std::size_t(r)] ? Qt::Checked : Qt::Unchecked);
    m_showing = false;
}

// The logic is opened first because showValues() reads what it then holds. The button comes last,
// so it reflects the newly opened values.
void GeneralFormWidget::load()
{
    m_logic.open();
    showValues();
    selectPage(0);
    refreshSaveButton();
}

bool GeneralFormWidget::save()
{
    return trackSaves([this] { return m_logic.saveCount(); }, [this] { return m_logic.save(); });
}

void GeneralFormWidget::discard()
{
    m_logic.discard();
    refreshSaveButton();
}

// Runs on each selection of the contacts page, including one made by showField(). That method
// scrolls to its control after selecting the page, so this jump to the top does not undo it.
void GeneralFormWidget::pageSelected(int page)
{
    if (page == 2)
        scrollToTop(page);
}

// Lets the logic react to the cadastral code and then shows the IGOP value it holds. The box is
// written only when the text differs, because setText() moves the cursor and clears the undo
// history. m_showing keeps the update from counting as a user's edit.
void GeneralFormWidget::belfioreLeft()
{
    m_logic.belfioreLeft();
    m_showing = true;
    const QString igop = m_logic.values().text(QStringLiteral("IGOP"));
    FormLineEdit* box = m_texts.value(QStringLiteral("IGOP"));
    if (box->text() != igop)
        box->setText(igop);
    m_showing = false;
    refreshSaveButton();
}

// Called from the code list while that dialog is still open. The logic takes the code first; then
// both boxes are brought into line with it, each only if its text differs.
void GeneralFormWidget::useBelfiore(const QString& code)
{
    m_logic.useCadastralCode(code);
    m_showing = true;
    for (const QString& key : {QStringLiteral("BELFIORE"), QStringLiteral("IGOP")}) {
        FormLineEdit* box = m_texts.value(key);
        const QString text = m_logic.values().text(key);
        if (box->text() != text)
            box->setText(text);
    }
    m_showing = false;
    refreshSaveButton();
}

// Without a result from the logic no dialog opens, while an empty list still opens one. exec()
// blocks until the dialog is closed, so the callbacks that capture this run while the form is in
// use beneath it.
void GeneralFormWidget::showCodeList()
{
    const std::optional<QList<store::InstitutionRecord>> rows = m_logic.codeList();
    if (!rows)
        return;
    InstitutionListDialog list(*rows, this);
    list.setUse([this](const QString& code) { useBelfiore(code); });
    list.setOpenFile([this] { m_logic.openCodeList(desktopOpener()); });
    list.exec();
}

void GeneralFormWidget::notesChanged()
{
    if (m_showing)
        return;
    QString text = m_notes->toPlainText();
    // Upper case comes before the cut because it can lengthen the text, as when ß becomes SS;
    // cutting first could leave more than the limit.
    const QString shown = text.toUpper().left(GeneralFormLogic::NOTES_MAX_LENGTH);
    if (shown != text) {
        // The notes show in upper case as they are typed, like the other texts.
        const int position = std::min(m_notes->textCursor().position(), static_cast<int>(shown.size()));
        text = shown;
        m_showing = true;
        // setPlainText() emits textChanged at once and sends the cursor to the start. The flag
        // makes that nested call return immediately, and the saved position is put back
        // afterwards.
        m_notes->setPlainText(text);
        QTextCursor cursor = m_notes->textCursor();
        cursor.setPosition(position);
        m_notes->setTextCursor(cursor);
        m_showing = false;
    }
    m_logic.setText(QStringLiteral("SUGG"), text);
    refreshSaveButton();
}

// Does by hand what trackSaves() does, because the logic returns a Report here and not a bool.
// saved() is emitted before the preview, which blocks until the user closes it.
void GeneralFormWidget::print()
{
    const int before = m_logic.saveCount();
    const Report report = m_logic.print();
    refreshSaveButton();
    if (m_logic.saveCount() != before)
        emit saved();
    showPreview(renderReport(m_folder, report));
}

// closed() follows only when the logic agrees to close; otherwise the form stays as it is. If
// closing wrote the file, saved() is emitted before closed().
void GeneralFormWidget::closeForm()
{
    if (trackSaves([this] { return m_logic.saveCount(); }, [this] { return m_logic.close(); }))
        emit closed();
}

} // namespace forms::ui
