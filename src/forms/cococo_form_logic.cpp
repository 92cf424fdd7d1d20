/*
 * Holds the twelve counts of the form between the survey state and the screen. open() copies them
 * from the state into m_values, setValue() changes them there, and save() copies them back and
 * writes the file; warning() compares the copy with question 6, while print() reads the state.
 * opened() must follow open(), since it relies on m_inputEnabled and on the loaded counts.
 */
#include "forms/cococo_form_logic.h"

#include <algorithm>

#include "base/error.h"
#include "forms/form_prompts.h"
#include "forms/form_values.h"
#include "forms/info_checks.h"
#include "store/contract_info.h"

namespace forms {

namespace {

QString keyOf(int box)
{
    return QStringLiteral("zCoCoCo") + QString::number(box);
}

QString sumWarning(qint64 total)
{
    return QStringLiteral("La somma dei valori deve\nessere uguale a ") + QString::number(total);
}

QString boundWarning(qint64 total)
{
    return QStringLiteral("Il valore inserito deve essere uguale o minore di ") + QString::number(total);
}

} // namespace

CoCoCoFormLogic::CoCoCoFormLogic(store::SurveyState& state, const base::ProgramFolder& folder,
                                 base::Prompter& prompter)
    : m_state(state)
    , m_folder(folder)
    , m_prompter(prompter)
{
}

const std::array<CoCoCoFormLogic::Box, CoCoCoFormLogic::COUNT>& CoCoCoFormLogic::boxes()
{
    // Built once, on the first call, and then shared by all forms.
    static const std::array<Box, COUNT> all = [] {
        const QString q1 = QStringLiteral("1. Indicare il numero dei contratti co.co.co. attivi nel corso dell’anno "
                                          "secondo  la tipologia:");
        const QString q2 = QStringLiteral("2. Quanti dei contratti co.co.co. attivi nel corso dell’anno hanno un "
                                          "compenso annuo superiore a 20.000 euro?");
        const QString q3 = QStringLiteral("3. Suddividere i contratti co.co.co. attivi nel corso dell’anno secondo la "
                                          "loro durata:");
        const QString q4 = QStringLiteral("4. I co.co.co. attivi nel corso dell’anno quante persone diverse hanno "
                                          "coinvolto (persone con almeno un contratto nell’anno)?");
        const QString q5 = QStringLiteral("Suddividere le persone con cui sono stati stipulati uno o più contratti "
                                          "co.co.co. in base al titolo di studio:");
        const QString lines[COUNT] = {
            QStringLiteral("a) Tecnico"),      QStringLiteral("b) Giuridico-amministrat."),
            QStringLiteral("c) Economico"),    QString(),
            QStringLiteral("a) 1 - 3 mesi"),   QStringLiteral("b) 4 - 6 mesi"),
            QStringLiteral("c) 7 - 12 mesi"),  QStringLiteral("d) oltre 12 mesi"),
            QString(),                         QStringLiteral("a) Laurea"),
            QStringLiteral("b) Diploma superiore"), QStringLiteral("c) Diploma inferiore"),
        };
        // The headings stand at the first box of each group: boxes 1-3, 4, 5-8, 9 and 10-12. Boxes
        // 4 and 9 are alone in their group, so their line text is empty.
        const QString headings[COUNT] = {q1, {}, {}, q2, q3, {}, {}, {}, q4, q5, {}, {}};
        std::array<Box, COUNT> b;
        for (int i = 0; i < COUNT; ++i)
            b[std::size_t(i)] = {QStringLiteral("dCoCoCo") + QString::number(i + 1), keyOf(i + 1), headings[i], lines[i]};
        return b;
    }();
    return all;
}

void CoCoCoFormLogic::open()
{
    // SI2.ini is read again before the copy, so the counts come from the file and not from an
    // earlier visit to the form.
    store::LoadContractInfo(m_state, m_folder);
    for (int i = 1; i <= COUNT; ++i)
        m_values[std::size_t(i - 1)] = m_state.integer(keyOf(i));
    m_modified = false;

    // Decided once per opening: a later change of question 6 has no effect on the form until
    // open() runs again.
    m_inputEnabled = total() != 0;
}

bool CoCoCoFormLogic::opened()
{
    using Answer = base::Prompter::Answer;
    if (m_inputEnabled)
        return false;
    // The answer is ignored; Ok and Cancel both lead on to the check for leftover counts.
    m_prompter.ask(QStringLiteral("Attenzione"),
                   QStringLiteral("ATTENZIONE\r\rQuesto quadro va compilato se la domanda 6. nella \"S.I. 1 - "
                                  "Generale\" ha valore positivo"),
                   base::Prompter::Icon::Warning, {Answer::Ok, Answer::Cancel}, Answer::Ok);
    // With nothing but zeros there is nothing to clear, and the second question is skipped.
    if (std::all_of(m_values.begin(), m_values.end(), [](qint64 v) { return v == 0; }))
        return false;
    if (m_prompter.ask(QStringLiteral("Attenzione"),
                       QStringLiteral("Il quadro contiene ancora i valori inseriti quando la domanda 6. era positiva: "
                                      "non sono più modificabili e non concordano con la domanda 6.\r\r"
                                      "Azzero i valori del quadro?"),
                       base::Prompter::Icon::Question, {Answer::Yes, Answer::No}, Answer::Yes) != Answer::Yes)
        return false;
    // save() writes what m_values holds, so the zeros must be in place before the call; the copy
    // lets the form show the former counts again when the write fails.
    const std::array<qint64, COUNT> before = m_values;
    m_values.fill(0);
    if (!save()) {
        m_values = before;
        m_modified = false;
        return false;
    }
    return true;
}

qint64 CoCoCoFormLogic::total() const
{
    return m_state.integer(QStringLiteral("zDOMANDA6"));
}

void CoCoCoFormLogic::setValue(int box, qint64 value)
{
    // Boxes count from 1 and the array from 0. A box outside 1 to 12 makes at() throw instead of
    // touching other memory.
    qint64& current = m_values.at(std::size_t(box - 1));
    // Setting the value already held does not mark the form as modified, so closing asks no
    // needless question.
    if (current == value)
        return;
    current = value;
    m_modified = true;
}

std::optional<QString> CoCoCoFormLogic::warning(int index) const
{
    const qint64 n = total();
    auto v = [this](int box) { return value(box); };
    switch (index) {
    case 1:
        // The three kinds of contract must add up to question 6 exactly: with 10 there, 4 + 3 + 3
        // shows nothing and 4 + 3 + 2 shows the warning with 10.
        if (v(1) + v(2) + v(3) != n)
            return sumWarning(n);
        break;
    case 2:
        // An upper bound, not a sum: any count up to question 6 passes, 0 included.
        if (v(4) > n)
            return boundWarning(n);
        break;
    case 3:
        if (v(5) + v(6) + v(7) + v(8) != n)
            return sumWarning(n);
        break;
    case 4:
        if (v(9) > n)
            return boundWarning(n);
        break;
    case 5:
        // The qualifications are compared with the persons of box 9, not with question 6, so
        // editing box 9 can show or hide this warning too.
        if (v(10) + v(11) + v(12) != v(9))
            return sumWarning(v(9));
        break;
    default:
        break;
    }
    return std::nullopt;
}

bool CoCoCoFormLogic::save()
{
    {
        // The inner block ends the life of busy before the problem list is shown.
        base::BusyCursor busy(m_prompter);
        for (int i = 1; i <= COUNT; ++i)
            m_state.setInteger(keyOf(i), storedInteger(double(value(i))));
        try {
            store::SaveContractInfo(m_state, m_folder);
        } catch (const base::Error& e) {
            m_prompter.message(e.userText(), base::Prompter::Icon::Error);
            return false;
        }
    }
    // The check reads the state just written. Its problems are shown but do not undo the save,
    // which still returns true.
    showProblemList(m_prompter, CheckCoCoCo(m_state));
    m_modified = false;
    ++m_saves;
    return true;
}

std::optional<Report> CoCoCoFormLogic::print()
{
    // The report is filled from the survey state, which does not have the unsaved counts of
    // m_values; printing now would show older numbers than the screen.
    if (m_modified) {
        m_prompter.message(QStringLiteral("Per eseguire la stampa bisogna prima salvare."));
        return std::nullopt;
    }
    Report report{QStringLiteral("pi1_CoCoCo.frf"), {}};
    report.variables.set(QStringLiteral("ENTE"), m_state.text(QStringLiteral("ENTE")));
    report.variables.set(QStringLiteral("NOME_CONTRATTO"), reportContractName());
    for (int i = 1; i <= COUNT; ++i)
        report.variables.set(QStringLiteral("COCOCO") + QString::number(i), m_state.integer(keyOf(i)));
    return report;
}

bool CoCoCoFormLogic::close()
{
    // m_modified is passed by reference: on No closeSiForm clears it, on Yes save() does so when
    // the write succeeds.
    return closeSiForm(m_prompter, m_modified, [this] { return save(); });
}

} // namespace forms
