/*
 * Runs the S.I. 1A questionnaire on the tables of si1aPages(). open() copies all three versions
 * from the survey state into m_values, the setters edit them there, and save() copies them back
 * and writes the file. applyRules() runs after loading and after each edit, so the dependent
 * counts never disagree with question 28. Only print() and the visibility rules depend on the
 * entity's kind.
 */
#include "forms/si1a_form_logic.h"

#include "base/error.h"
#include "base/italian.h"
#include "forms/form_prompts.h"
#include "forms/info_checks.h"
#include "store/contract_info.h"
#include "store/global.h"

namespace forms {

namespace {

// These keys must match the ones in the municipality page, since the rules look the answers up by
// them.
const QString DIRECTOR = QStringLiteral("x1DirigenteGenerale");
const QString FUNCTIONS = QStringLiteral("x1FunzioniFondamentali");
const QString BY_AGREEMENT = QStringLiteral("x1FunzioniConvenzioni");
const QString BY_UNION = QStringLiteral("x1FunzioniUnioneComuni");

// The pointer leads into the static page table, so it stays valid. It is null for a key that is no
// question, such as that of a code cell.
const FieldDef* findField(const QString& key)
{
    for (const Si1aPage& page : si1aPages()) {
        for (const FieldDef& f : page.fields) {
            if (f.key == key)
                return &f;
        }
    }
    return nullptr;
}

} // namespace

Si1aFormLogic::Si1aFormLogic(store::SurveyState& state, const base::ProgramFolder& folder, base::Prompter& prompter)
    : m_state(state)
    , m_folder(folder)
    , m_prompter(prompter)
{
}

QString Si1aFormLogic::kind() const
{
    return m_state.text(QStringLiteral("TIPOENTE_UNIONE_COMUNI"));
}

Si1aFormLogic::Version Si1aFormLogic::shownVersion() const
{
    const QString k = kind();
    if (k == u"1")
        return Version::Union;
    if (k == u"2")
        return Version::MountainCommunity;
    return Version::Municipality;
}

bool Si1aFormLogic::rulesApply() const
{
    // Tests the text itself and not shownVersion(), which also gives the municipality for an empty
    // or unknown kind.
    return kind() == u"0";
}

void Si1aFormLogic::open()
{
    store::LoadContractInfo(m_state, m_folder);
    m_values = FormValues();
    for (const Si1aPage& page : si1aPages()) {
        for (const FieldDef& f : page.fields) {
            if (isChoice(f.kind)) {
                const int items = int(choiceItems(f.kind).size());
                m_values.setChoice(f.key, store::ChoiceIndexShown(m_state.integer(f.key), items));
            } else if (f.kind == FieldKind::Percentage) {
                m_values.setNumber(f.key, m_state.number(f.key));
            } else if (f.kind == FieldKind::Count) {
                m_values.setNumber(f.key, m_state.integer(f.key));
            }
        }
        // A page without a code prefix has no code cells, and the condition then ends the loop at
        // once.
        for (int i = 1; i <= Si1aPage::CODE_COUNT && !page.codePrefix.isEmpty(); ++i)
            m_values.setText(page.codeKey(i), m_state.text(page.codeKey(i)));
    }
    // Stored counts that contradict question 28 are zeroed here without marking the form modified;
    // the state keeps the old ones until the next save.
    applyRules();
    m_modified = false;
}

void Si1aFormLogic::applyRules()
{
    if (!rulesApply())
        return;
    // Index 1 is "NO": without associated functions, questions 29 and 30 must both be 0. The
    // values are set directly in m_values, so the rules do not call themselves again.
    if (m_values.choice(FUNCTIONS) == 1) {
        m_values.setNumber(BY_AGREEMENT, 0);
        m_values.setNumber(BY_UNION, 0);
    }
}

void Si1aFormLogic::setChoice(const QString& key, int index)
{
    // The setter stands left of || so that it runs even when the form is already modified.
    m_modified = m_values.setChoice(key, index) || m_modified;
    applyRules();
}

void Si1aFormLogic::setNumber(const QString& key, double value)
{
    const FieldDef* field = findField(key);
    // A maximum of 0 means no limit. With a maximum of 100, an entry of 120 becomes 100.
    if (field && field->maximum > 0 && value > field->maximum)
        value = field->maximum;
    m_modified = m_values.setNumber(key, value) || m_modified;
    // With question 28 on "NO", a 3 typed in question 29 goes back to 0 here, though the form now
    // counts as modified.
    applyRules();
}

void Si1aFormLogic::setText(const QString& key, const QString& text)
{
    m_modified = m_values.setText(key, text) || m_modified;
    applyRules();
}

bool Si1aFormLogic::secretaryChoiceVisible() const
{
    return !rulesApply() || m_values.choice(DIRECTOR) == 0;
}

bool Si1aFormLogic::directorWarningVisible() const
{
    return rulesApply() && m_values.choice(DIRECTOR) == 0;
}

bool Si1aFormLogic::functionsWarningVisible() const
{
    // One count other than 0 is enough to hide the warning.
    return rulesApply() && m_values.choice(FUNCTIONS) == 0 && m_values.number(BY_AGREEMENT) == 0 &&
           m_values.number(BY_UNION) == 0;
}

void Si1aFormLogic::storeValues()
{
    for (const Si1aPage& page : si1aPages()) {
        for (const FieldDef& f : page.fields) {
            // The branches mirror those of open(), so each value returns to the state in the form
            // it was read.
            if (isChoice(f.kind))
                m_state.setInteger(f.key, m_values.choice(f.key));
            else if (f.kind == FieldKind::Percentage)
                m_state.setNumber(f.key, m_values.number(f.key));
            else if (f.kind == FieldKind::Count)
                m_state.setInteger(f.key, storedInteger(m_values.number(f.key)));
        }
        for (int i = 1; i <= Si1aPage::CODE_COUNT && !page.codePrefix.isEmpty(); ++i)
            m_state.setText(page.codeKey(i), m_values.text(page.codeKey(i)));
    }
}

bool Si1aFormLogic::save()
{
    {
        base::BusyCursor busy(m_prompter);
        // Stores all three versions, not only the one shown, so the others keep what was loaded.
        storeValues();
        try {
            store::SaveContractInfo(m_state, m_folder);
        } catch (const base::Error& e) {
            m_prompter.message(e.userText(), base::Prompter::Icon::Error);
            return false;
        }
    }
    // Problems are reported after the write and do not undo it.
    showProblemList(m_prompter, CheckSI1A(m_state));
    m_modified = false;
    ++m_saves;
    return true;
}

std::optional<Report> Si1aFormLogic::print() const
{
    const QString k = kind();
    // Checked before shownVersion(), which would turn an unknown kind into the municipality.
    if (k != u"0" && k != u"1" && k != u"2")
        return std::nullopt;
    // The enum value is the index of the page, so both must keep the same order.
    const Si1aPage& page = si1aPages().at(std::size_t(shownVersion()));

    Report report{page.templateName, {}};
    ReportVariables& v = report.variables;
    v.set(QStringLiteral("ENTE"), m_state.text(QStringLiteral("ENTE")));
    v.set(QStringLiteral("NOME_CONTRATTO"), reportContractName());
    auto printCodes = [&] {
        for (int i = 1; i <= Si1aPage::CODE_COUNT; ++i)
            v.set(QStringLiteral("P") + QString::number(i), m_values.text(page.codeKey(i)));
    };
    for (std::size_t i = 0; i < page.fields.size(); ++i) {
        // The codes go in just before the field at this index: 0 puts them ahead of all questions,
        // 2 after the first two. An index equal to the number of fields would never be reached.
        if (i == page.codesPrintedAfter && !page.codePrefix.isEmpty())
            printCodes();
        // D17 is tested before the percentage branch, which would take it too. It goes in as
        // finished text, which displayText() leaves unchanged.
        const FieldDef& f = page.fields[i];
        if (isChoice(f.kind))
            v.set(f.variable, m_values.choice(f.key));
        else if (f.variable == u"D17")
            v.set(f.variable, base::formatItalianNumber(m_values.number(f.key), 2));
        else if (f.kind == FieldKind::Percentage)
            v.set(f.variable, m_values.number(f.key));
        else
            v.set(f.variable, ReportVariables::Value(qint64(storedInteger(m_values.number(f.key)))));
    }
    return report;
}

bool Si1aFormLogic::close()
{
    return closeSiForm(m_prompter, m_modified, [this] { return save(); });
}

QString Si1aFormLogic::prepareCodeList()
{
    // Qualified, because the member hides the free function.
    return forms::prepareCodeList(m_prompter, m_folder);
}

void Si1aFormLogic::openCodeList(base::DesktopOpener& opener)
{
    forms::openCodeList(m_prompter, m_folder, opener);
}

} // namespace forms
