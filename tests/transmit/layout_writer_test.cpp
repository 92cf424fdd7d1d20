/*
 * Checks how buildFromLayout turns field definitions, stored settings and directly given values
 * into one fixed-width record. The first test wraps a single field in a layout for each case and
 * feeds it from a setting; the second puts three adjacent fields side by side to show where a
 * field takes its value from and when the writer refuses. Settings pass through parseStored on
 * their way into the SurveyState, so the path runs from stored text to record characters. Records
 * are compared whole, so padding, cutting and overflow all count.
 */
#include <gtest/gtest.h>

#include "transmit/layout_writer.h"
#include "transmit/writer_context.h"

using namespace transmit;

namespace {

// Parses each text by its key's definition, so the state holds the typed value and not the raw
// text. An unknown key leaves this helper through the fatal assertion, but the calling test runs
// on, as such an assertion returns only from the function it stands in.
void setAll(store::SurveyState& state, const std::map<QString, QString>& values)
{
    for (const auto& [key, value] : values) {
        const store::KeyDef* def = store::SurveyState::findKey(key);
        ASSERT_NE(def, nullptr) << key.toStdString();
        state.setValue(*def, store::SurveyState::parseStored(*def, value));
    }
}

// The setting key doubles as the field name. The answer argument matters to the IsAnswer form:
// with answer 2, a stored 2 gives S and a stored 1 gives N.
FieldDef settingField(const QString& key, int start, int width, FieldKind kind, SettingForm form, int answer = 0)
{
    return FieldDef{key, start, width, kind, {}, FieldSource{{}, 0, 0, key, 0, form, answer}};
}

} // namespace

// Each form of a setting gives its characters; a value too wide for its field is written
// whole, so the record overflows its layout.
TEST(LayoutWriter, SettingsInTheirForms)
{
    struct Case
    {
        const char* name;
        FieldDef field;
        QString value;
        QString written;
    };
    // A Decimal of width 6 leaves three integer digits beside the comma and two decimals, so 25,5
    // becomes 025,50 while 1000 becomes the seven characters 1000,00. Numbers overflow but text is
    // cut: ABCDEFG in width 5 ends as ABCDE. A code that is no number gives zeros and not an
    // error.
    const Case cases[] = {
        {"choice S", settingField(QStringLiteral("x1PianoTriennale"), 1, 1, FieldKind::Flag, SettingForm::Choice),
         QStringLiteral("0"), QStringLiteral("S")},
        {"choice N", settingField(QStringLiteral("x1PianoTriennale"), 1, 1, FieldKind::Flag, SettingForm::Choice),
         QStringLiteral("1"), QStringLiteral("N")},
        {"choice not answered", settingField(QStringLiteral("x1PianoTriennale"), 1, 1, FieldKind::Flag, SettingForm::Choice),
         QStringLiteral("2"), QStringLiteral(" ")},
        {"the answer asked", settingField(QStringLiteral("x1DecretoLegge"), 1, 1, FieldKind::Flag, SettingForm::IsAnswer, 2),
         QStringLiteral("2"), QStringLiteral("S")},
        {"another answer", settingField(QStringLiteral("x1DecretoLegge"), 1, 1, FieldKind::Flag, SettingForm::IsAnswer, 2),
         QStringLiteral("1"), QStringLiteral("N")},
        {"not kept",
         settingField(QStringLiteral("x1AnalogaDisposizione62"), 1, 1, FieldKind::Flag, SettingForm::NotKept),
         QStringLiteral("2"), QStringLiteral("X")},
        {"kept", settingField(QStringLiteral("x1AnalogaDisposizione62"), 1, 1, FieldKind::Flag, SettingForm::NotKept),
         QStringLiteral("0"), QStringLiteral("N")},
        {"amount rounded half away from zero",
         settingField(QStringLiteral("x3PercSupAreaMontana"), 1, 3, FieldKind::Number, SettingForm::Amount),
         QStringLiteral("62,5"), QStringLiteral("063")},
        {"amount with decimals",
         settingField(QStringLiteral("x1PercSpesaPersonale"), 1, 6, FieldKind::Decimal, SettingForm::Amount),
         QStringLiteral("25,5"), QStringLiteral("025,50")},
        {"amount too wide",
         settingField(QStringLiteral("x1PercSpesaPersonale"), 1, 6, FieldKind::Decimal, SettingForm::Amount),
         QStringLiteral("1000"), QStringLiteral("1000,00")},
        {"code number",
         settingField(QStringLiteral("x1CodiceEnteCapofila"), 1, 5, FieldKind::Number, SettingForm::CodeNumber),
         QStringLiteral(" 123 "), QStringLiteral("00123")},
        {"code that is no number",
         settingField(QStringLiteral("x1CodiceEnteCapofila"), 1, 5, FieldKind::Number, SettingForm::CodeNumber),
         QStringLiteral("H501"), QStringLiteral("00000")},
        {"count as stored", settingField(QStringLiteral("x1NCatD"), 1, 12, FieldKind::Number, SettingForm::AsStored),
         QStringLiteral("12"), QStringLiteral("000000000012")},
        {"text cut to its width", settingField(QStringLiteral("x2CodEnte1"), 1, 5, FieldKind::Text, SettingForm::AsStored),
         QStringLiteral("ABCDEFG"), QStringLiteral("ABCDE")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store::SurveyState state;
        setAll(state, {{c.field.source.setting, c.value}});
        // The declared length stays 1 for every case, even for the field of width 12, and the
        // expected text still comes out whole.
        const RecordLayout layout{QStringLiteral("D99"), {}, {}, 1, {c.field}, std::nullopt};
        EXPECT_EQ(buildFromLayout(layout, state).record(), c.written);
    }
}

TEST(LayoutWriter, GivenValuesFixedTextsAndRefusals)
{
    store::SurveyState state;
    setAll(state, {{QStringLiteral("EMAIL"), QStringLiteral("posta@example.org")}});
    const FieldDef email{QStringLiteral("EMAIL"), 1, 6, FieldKind::Text, {}, FieldSource{{}, 0, 0, QStringLiteral("EMAIL")}};
    const FieldDef number{QStringLiteral("Sezione"), 7, 2, FieldKind::Number, {}, {}};
    const FieldDef fixed{QStringLiteral("Anno"), 9, 4, FieldKind::Constant, QStringLiteral("2016"), {}};
    // The fields adjoin without gaps: 1 to 6 for the text, 7 to 8 for the number, 9 to 12 for the
    // constant, which fills the length of 12.
    const RecordLayout layout{QStringLiteral("T"), {}, {}, 12, {email, number, fixed}, std::nullopt};

    // The address is cut to posta@, the given 5 is filled to 05 and the constant adds 2016.
    EXPECT_EQ(buildFromLayout(layout, state, {{QStringLiteral("Sezione"), 5.0}}).record(), QStringLiteral("posta@052016"));
    // A given value takes the place of the setting.
    EXPECT_EQ(buildFromLayout(layout, state, {{QStringLiteral("Sezione"), 31.0}, {QStringLiteral("EMAIL"), QStringLiteral("x")}})
                  .record(),
              QStringLiteral("x     312016"));
    // A field with no value at all, or a layout of items, is a fault of the writer.
    EXPECT_THROW(buildFromLayout(layout, state), WriteError);
    // The copy differs from the working layout just by its item group, and the number is given
    // this time, so the throw can come only from the items.
    RecordLayout items = layout;
    items.items = ItemGroup{};
    EXPECT_THROW(buildFromLayout(items, state, {{QStringLiteral("Sezione"), 5.0}}), WriteError);
}
