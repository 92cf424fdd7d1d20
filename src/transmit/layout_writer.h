#pragma once

#include <map>
#include <variant>

#include "store/survey_state.h"
#include "transmit/record_builder.h"
#include "transmit/record_layouts.h"

namespace transmit {

/// A value the build gives a field itself (the section number, the date of the build...):
/// a text, or a number written with the field's digits.
using GivenValue = std::variant<QString, double>;
/// Given values by field name.
using GivenValues = std::map<QString, GivenValue>;

/// Builds the record of `layout` field by field: fixed texts and fillers as they stand, a
/// field named in `given` from its given value, and a field of a setting from the survey
/// state in the setting's form. A value that does not fit its field is written whole
/// (RecordBuilder), so the record comes out longer than its layout for the writer's length
/// test. Throws WriteError for a field with no value at all (a layout the writer does not
/// fill in full). Layouts with a group of items are not written here.
RecordBuilder buildFromLayout(const RecordLayout& layout, const store::SurveyState& state,
                              const GivenValues& given = {});

} // namespace transmit
