/*
 * Fills a fixed-width record from a table of fields. buildFromLayout() walks the fields in layout
 * order and picks one source for each: a given value, a constant or a setting. writeGiven() and
 * writeSetting() then choose the RecordBuilder call that suits the field's kind and the setting's
 * form. Lengths are not tested here; that is left to the caller.
 */
#include "transmit/layout_writer.h"

#include "store/global.h"
#include "store/tabcomp.h"
#include "transmit/writer_context.h"

namespace transmit {

namespace {

void writeGiven(RecordBuilder& r, const FieldDef& field, const GivenValue& value)
{
    if (const double* number = std::get_if<double>(&value)) {
        // The width of a decimal field includes the comma and two decimals, hence the 3 taken off:
        // width 9 leaves six integer digits, and 1234.5 becomes "001234,50".
        if (field.kind == FieldKind::Decimal)
            r.decimal(*number, field.width - 3);
        else
            r.number(*number, field.width);
        return;
    }
    const QString& text = std::get<QString>(value);
    if (field.kind == FieldKind::Text)
        r.text(text, field.width);
    else
        r.literal(text); // a date or a code of its own width
}

/// Whole number of a code text; a text that is not one counts as 0.
int codeNumber(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

void writeSetting(RecordBuilder& r, const FieldDef& field, const store::SurveyState& state)
{
    const FieldSource& source = field.source;
    const QString& key = source.setting;
    // `firstChar` counts from 1 and mid() from 0, so character 18 is read at index 17. A setting
    // that ends too early yields fewer characters than the field's width, and the record comes out
    // short.
    if (source.firstChar > 0) {
        // TABCOMP is read at its full length, whatever the settings file holds.
        const QString whole = key == u"TABCOMP" ? store::fullTabcomp(state) : state.text(key);
        r.literal(whole.mid(source.firstChar - 1, field.width));
        return;
    }
    switch (source.form) {
    case SettingForm::Choice:
        r.choice(state.integer(key));
        return;
    case SettingForm::IsAnswer:
        // Turns one stored index into a flag for one particular answer: with 2 stored, a field
        // whose answer is 2 gets "S" and one whose answer is 1 gets "N".
        r.literal(state.integer(key) == source.answer ? "S" : "N");
        return;
    case SettingForm::NotKept:
        // Only index 2 gives "X"; 0 and 1 both give "N", unlike Choice, which tells them apart.
        r.literal(state.integer(key) == 2 ? "X" : "N");
        return;
    case SettingForm::Amount:
        if (field.kind == FieldKind::Decimal)
            r.decimal(state.number(key), field.width - 3);
        else
            r.number(state.number(key), field.width);
        return;
    case SettingForm::CodeNumber:
        // The stored text becomes zero-filled digits: " 12 " in a field of five gives "00012", and
        // "A1" gives "00000".
        r.number(codeNumber(state.text(key)), field.width);
        return;
    case SettingForm::AsStored:
        break;
    }
    if (field.kind == FieldKind::Number)
        r.number(state.integer(key), field.width);
    else
        r.text(state.text(key), field.width);
}

} // namespace

RecordBuilder buildFromLayout(const RecordLayout& layout, const store::SurveyState& state, const GivenValues& given)
{
    if (layout.items)
        throw WriteError("the record " + layout.type.toStdString() + " has a group of items");
    RecordBuilder r;
    for (const FieldDef& field : layout.fields) {
        // A given value is looked up first, so it wins over a constant or a setting of the same
        // field.
        if (const auto it = given.find(field.name); it != given.end())
            writeGiven(r, field, it->second);
        else if (field.kind == FieldKind::Constant || field.kind == FieldKind::Filler)
            r.literal(field.constant);
        else if (!field.source.setting.isEmpty())
            writeSetting(r, field, state);
        else
            throw WriteError("no value for the field " + field.name.toStdString() + " of " + layout.type.toStdString());
    }
    return r;
}

} // namespace transmit
