/*
 * Runs the agreements form from a table of fields. buildPage() makes the fields of one page,
 * pages() keeps them all, and open(), save() and print() loop over them to move values from the
 * survey state into m_values, back to the state and the file, or into a report. Edits stay in
 * m_values until save(). Since save() writes every field from m_values, open() has to fill them
 * first.
 */
#include "forms/si1a_conv_form_logic.h"

#include "base/error.h"
#include "forms/form_prompts.h"
#include "forms/info_checks.h"
#include "store/contract_info.h"
#include "store/global.h"

namespace forms {

namespace {

// One text for each of the questions 35 to 45, found by position: buildPage() reads SERVICES[q -
// 35], so the order and the count of eleven must match its loop.
const char* const SERVICES[] = {
    "Organizzazione generale dell'amministrazione, gestione finanziaria e contabile e controllo;",
    "Organizzazione dei servizi pubblici di interesse generale di ambito comunale, ivi compresi i servizi di "
    "trasporto pubblico comunale;",
    "Catasto, ad eccezione delle funzioni mantenute allo Stato dalla normativa vigente;",
    "La pianificazione urbanistica ed edilizia di ambito comunale nonchè la partecipazione alla pianificazione "
    "territoriale di livello sovracomunale;",
    "Attività, in ambito comunale, di pianificazione di protezione civile e di coordinamento dei primi soccorsi;",
    "L'organizzaz. e la gestione dei servizi di raccolta, avvio e smaltimento e recupero dei rifiuti urbani e la "
    "riscossione dei relativi tributi;",
    "Progettazione e gestione del sistema locale dei servizi sociali ed erogazione delle relative prestazioni ai "
    "cittadini;",
    "Edilizia scolastica (per la parte non attribuita alla competenza delle province), organizzazione e gestione "
    "dei servizi scolastici;",
    "Polizia municipale e polizia amministrativa locale;",
    "Tenuta dei registri di stato civile e di popolazione e compiti in materia di servizi anagrafici nonché in "
    "materia di servizi elettorali e statistici;",
    "Altro",
};

Si1aConvFormLogic::Page buildPage(int n)
{
    // Visible numbers run on by 15 a page: question 2 of page 3 is shown as 32. Keys and report
    // variables use the page number instead.
    const int base = 15 * (n - 1);
    auto numbered = [base](int q, const QString& text) -> QString {
        return QString::number(base + q) + QStringLiteral(". ") + text;
    };
    const QString page = QString::number(n);
    const QString prefix = QStringLiteral("x") + page;

    Si1aConvFormLogic::Page p;
    p.title = QStringLiteral("Convenzione ") + page;
    p.fields.push_back({QStringLiteral("ConvenzioneStipulata") + page, prefix + QStringLiteral("ConvenzioneStipulata"),
                        FieldKind::YesNoNull,
                        numbered(1, QStringLiteral("Al 31.12 l'Ente è capofila di una convenzione stipulata ai sensi "
                                                   "dell'art. 30 del d.lgs. 267/2000?")),
                        QStringLiteral("Q%1_31").arg(n)});
    p.fields.push_back({QStringLiteral("CodiceEnteCapofila") + page, prefix + QStringLiteral("CodiceEnteCapofila"),
                        FieldKind::UpperCode,
                        numbered(2, QStringLiteral("In caso di risposta negativa indicare il codice dell'Ente capofila")),
                        QStringLiteral("D%1_32").arg(n), 5});
    for (int q = 35; q <= 45; ++q) {
        // The control of page 1 has no suffix ("Opt35") while later pages have one ("Opt35_2").
        // The key always carries the page in front, as in "x1Opt35" and "x2Opt35". The shown
        // number starts at 5, so q = 35 on page 2 reads 15 + 5 = 20.
        FieldDef f{QStringLiteral("Opt") + QString::number(q) + (n == 1 ? QString() : QStringLiteral("_") + page),
                   prefix + QStringLiteral("Opt") + QString::number(q), FieldKind::YesNoNull,
                   numbered(q - 30, QString::fromUtf8(SERVICES[q - 35])), QStringLiteral("Q%1_%2").arg(n).arg(q)};
        if (q == 35) {
            f.heading = QStringLiteral("In caso di risposta positiva indicare quali sono i servizi oggetto della "
                                       "convenzione\nselezionaldoli dall'elenco proposto:");
        }
        p.fields.push_back(f);
    }
    return p;
}

} // namespace

Si1aConvFormLogic::Si1aConvFormLogic(store::SurveyState& state, const base::ProgramFolder& folder,
                                     base::Prompter& prompter)
    : m_state(state)
    , m_folder(folder)
    , m_prompter(prompter)
{
}

const std::vector<Si1aConvFormLogic::Page>& Si1aConvFormLogic::pages()
{
    // Built at the first call and then kept, so references into it stay valid.
    static const std::vector<Page> all = [] {
        std::vector<Page> p;
        for (int n = 1; n <= PAGE_COUNT; ++n)
            p.push_back(buildPage(n));
        return p;
    }();
    return all;
}

// Must spell the key exactly as buildPage() does, or the page rules would look up a value the form
// never sets.
QString Si1aConvFormLogic::stipulationKey(int page)
{
    return QStringLiteral("x%1ConvenzioneStipulata").arg(page);
}

QString Si1aConvFormLogic::leadCodeKey(int page)
{
    return QStringLiteral("x%1CodiceEnteCapofila").arg(page);
}

void Si1aConvFormLogic::open()
{
    // Comes first, because everything below reads from the state it fills.
    store::LoadContractInfo(m_state, m_folder);
    m_values = FormValues();
    for (const Page& page : pages()) {
        for (const FieldDef& f : page.fields) {
            // The number of items lets a stored index beyond the last item be shown on the last
            // one.
            if (isChoice(f.kind))
                m_values.setChoice(f.key, store::ChoiceIndexShown(m_state.integer(f.key), int(choiceItems(f.kind).size())));
            else
                m_values.setText(f.key, m_state.text(f.key));
        }
    }
    m_modified = false;

    // The two flags are not reset here. For a kind without a branch they keep what they had, which
    // is true on a new object; kind "2" leaves m_stipulationRequired alone in the same way.
    const QString kind = m_state.text(QStringLiteral("TIPOENTE_UNIONE_COMUNI"));
    if (kind == u"0") {
        // Read from the state and not from m_values, because question 15 belongs to the S.I. 1A
        // form. Index 0 is "SI".
        m_stipulationWarning = m_state.integer(QStringLiteral("x1ConvenzioneAltriEnti")) == 0;
        m_stipulationRequired = m_stipulationWarning;
    } else if (kind == u"2") {
        m_stipulationWarning = m_state.integer(QStringLiteral("x3RilevazionePresenze")) == 0;
    }
}

void Si1aConvFormLogic::setChoice(const QString& key, int index)
{
    // The setter must stay on the left of ||. The other way round, a form already modified would
    // skip the call and lose the edit.
    m_modified = m_values.setChoice(key, index) || m_modified;
}

void Si1aConvFormLogic::setText(const QString& key, const QString& text)
{
    m_modified = m_values.setText(key, text) || m_modified;
}

bool Si1aConvFormLogic::pageWarningVisible(int page) const
{
    // Items count from 0, so "SI" is 0, "NO" is 1 and "NULL" is 2. With "NULL", neither this
    // warning nor the required lead code applies.
    return m_values.choice(stipulationKey(page)) == 0;
}

bool Si1aConvFormLogic::leadCodeRequired(int page) const
{
    return m_values.choice(stipulationKey(page)) == 1;
}

bool Si1aConvFormLogic::save()
{
    {
        // Lives only in this block, so it has ended before the problem list is shown.
        base::BusyCursor busy(m_prompter);
        for (const Page& page : pages()) {
            for (const FieldDef& f : page.fields) {
                if (isChoice(f.kind))
                    m_state.setInteger(f.key, m_values.choice(f.key));
                else
                    m_state.setText(f.key, m_values.text(f.key));
            }
        }
        try {
            // The state already holds the form's values at this point. A failed write leaves them
            // there, and the early return skips the reset of m_modified and the save count.
            store::SaveContractInfo(m_state, m_folder);
        } catch (const base::Error& e) {
            m_prompter.message(e.userText(), base::Prompter::Icon::Error);
            return false;
        }
    }
    // Runs after the write and does not change the result: a form with problems is still saved.
    showProblemList(m_prompter, CheckSI1A(m_state));
    m_modified = false;
    ++m_saves;
    return true;
}

Report Si1aConvFormLogic::print() const
{
    Report report{QStringLiteral("piSI_1A_CONV.frf"), {}};
    ReportVariables& v = report.variables;
    v.set(QStringLiteral("ENTE"), m_state.text(QStringLiteral("ENTE")));
    v.set(QStringLiteral("NOME_CONTRATTO"), reportContractName());
    for (const Page& page : pages()) {
        for (const FieldDef& f : page.fields) {
            // An answer goes in as its index, so that the template can supply the words:
            // [Q1_31|SI|NO|NULL] prints "NO" for 1.
            if (isChoice(f.kind))
                v.set(f.variable, m_values.choice(f.key));
            else
                v.set(f.variable, m_values.text(f.key));
        }
    }
    return report;
}

bool Si1aConvFormLogic::close()
{
    // save() is passed as a callback, so the shared close flow can write through this form.
    return closeSiForm(m_prompter, m_modified, [this] { return save(); });
}

QString Si1aConvFormLogic::prepareCodeList()
{
    // The qualified name is needed because this member hides the free function of the same name.
    return forms::prepareCodeList(m_prompter, m_folder);
}

void Si1aConvFormLogic::openCodeList(base::DesktopOpener& opener)
{
    forms::openCodeList(m_prompter, m_folder, opener);
}

} // namespace forms
