#pragma once

#include <array>
#include <optional>

#include <QString>

#include "base/program_folder.h"
#include "base/prompter.h"
#include "forms/report.h"
#include "store/survey_state.h"

namespace forms {

/// The logic of the form S.I. 1 CoCoCo (`TdlgDetailCoCoCo`): twelve counts of the
/// co.co.co. contracts (SI2.ini keys zCoCoCo1 .. zCoCoCo12) that must add up to question
/// 6 of the general form (zDOMANDA6 of Ente.ini, N below).
class CoCoCoFormLogic
{
public:
    static constexpr int COUNT = 12;
    static constexpr int WARNING_COUNT = 5;
    static constexpr int MAX_LENGTH = 7;

    struct Box
    {
        QString control; // "dCoCoCo1"
        QString key;     // "zCoCoCo1"
        QString heading; // the question, on the first box of a group; else empty
        QString label;   // the line of the box
    };

    CoCoCoFormLogic(store::SurveyState& state, const base::ProgramFolder& folder, base::Prompter& prompter);

    static const std::array<Box, COUNT>& boxes();

    /// Opening: re-reads SI2.ini, copies the twelve counts, the form starts unmodified;
    /// with N = 0 input is closed.
    void open();
    /// Once the form is on screen after open(): with N = 0 the user is told that the sheet
    /// is filled only when question 6 is positive; counts still stored from before would
    /// then stay out of reach and keep failing the checks, so the user is asked whether
    /// to clear them, and on Yes they are set to 0 and written at once. Returns whether
    /// the counts changed.
    bool opened();

    bool inputEnabled() const { return m_inputEnabled; }
    /// The count of box i (1 .. 12).
    qint64 value(int box) const { return m_values.at(std::size_t(box - 1)); }
    void setValue(int box, qint64 value);

    /// The text of warning i (1 .. 5) while it is shown, nothing while it is hidden.
    std::optional<QString> warning(int index) const;

    bool isModified() const { return m_modified; }
    /// How many times the values were written (by save, or by the close and print flows).
    int saveCount() const { return m_saves; }
    void discard() { m_modified = false; }
    /// Copies the twelve counts into the survey state, writes SI2.ini and shows the
    /// problems of the CoCoCo check. Returns false, still modified, when the file could
    /// not be written.
    bool save();

    /// The print of the saved values; refused (with a message) while there are unsaved
    /// changes.
    std::optional<Report> print();
    bool close();

private:
    qint64 total() const;

    store::SurveyState& m_state;
    const base::ProgramFolder& m_folder;
    base::Prompter& m_prompter;

    std::array<qint64, COUNT> m_values{};
    bool m_modified = false;
    int m_saves = 0;
    bool m_inputEnabled = true;
};

} // namespace forms
