#pragma once

#include <QFile>
#include <QString>

#include "store/contract_info.h"
#include "store/entity_settings.h"
#include "store/survey_state.h"
#include "support/scripted_prompter.h"
#include "support/temp_program_folder.h"

namespace formtest {

/// A program folder, a survey state and a scripted prompter for the form logic tests.
struct FormFixture
{
    testsupport::TempProgramFolder folder;
    store::SurveyState state;
    testsupport::ScriptedPrompter prompter;

    void setText(const char* key, const QString& text) { state.setText(QString::fromLatin1(key), text); }
    void setInteger(const char* key, int value) { state.setInteger(QString::fromLatin1(key), value); }

    /// Writes SI2.ini from the state: the S.I. forms read it again when they open.
    void saveContractInfo() const { store::SaveContractInfo(state, folder.folder()); }

    /// The text of a settings file of the folder ("" when it does not exist).
    QString file(const QString& name) const { return QString::fromUtf8(folder.readFile(name)); }
    bool exists(const QString& name) const { return QFile::exists(folder.path(name)); }

    /// The state as a new run reads SI2.ini.
    store::SurveyState reloadedContractInfo() const
    {
        store::SurveyState fresh;
        store::LoadContractInfo(fresh, folder.folder());
        return fresh;
    }

    /// Messages shown so far, in order.
    QStringList messages() const
    {
        QStringList all;
        for (const auto& s : prompter.shown()) {
            if (s.kind == testsupport::ScriptedPrompter::Shown::Kind::Message)
                all << s.text;
        }
        return all;
    }
};

} // namespace formtest
