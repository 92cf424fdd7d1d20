/*
 * Turns alignments, line styles and colours into the strings used in .vts JSON and back. One table
 * per enum serves both directions, so a name that can be written can also be read. Two templates
 * search the tables and the public functions choose which one. Colours need no table: they are
 * formatted and parsed as six hex digits.
 */
#include "grid/vts_schema.h"

#include <QRegularExpression>
#include <array>
#include <utility>

namespace grid {

namespace {

// A value absent from the table gets the first name, so the first entry of a table doubles as its
// fallback.
template <typename E, std::size_t N>
QString nameOf(const std::array<std::pair<E, const char*>, N>& names, E value)
{
    for (const auto& [e, name] : names) {
        if (e == value)
            return QString::fromLatin1(name);
    }
    return QString::fromLatin1(names[0].second);
}

// The comparison is exact, case included: "left" is found, "Left" gives nothing.
template <typename E, std::size_t N>
std::optional<E> valueOf(const std::array<std::pair<E, const char*>, N>& names, const QString& name)
{
    for (const auto& [e, n] : names) {
        if (name == QLatin1String(n))
            return e;
    }
    return std::nullopt;
}

constexpr std::array<std::pair<HAlign, const char*>, 5> H_ALIGN_NAMES = {{
    {HAlign::General, "general"},
    {HAlign::Left, "left"},
    {HAlign::Center, "center"},
    {HAlign::Right, "right"},
    {HAlign::Justify, "justify"},
}};

constexpr std::array<std::pair<VAlign, const char*>, 3> V_ALIGN_NAMES = {{
    {VAlign::Bottom, "bottom"},
    {VAlign::Center, "center"},
    {VAlign::Top, "top"},
}};

constexpr std::array<std::pair<LineStyle, const char*>, 8> LINE_STYLE_NAMES = {{
    {LineStyle::None, "none"},
    {LineStyle::Thin, "thin"},
    {LineStyle::Medium, "medium"},
    {LineStyle::Thick, "thick"},
    {LineStyle::Dashed, "dashed"},
    {LineStyle::Dotted, "dotted"},
    {LineStyle::Double, "double"},
    {LineStyle::Hair, "hair"},
}};

} // namespace

QString hAlignName(HAlign a)
{
    return nameOf(H_ALIGN_NAMES, a);
}

std::optional<HAlign> hAlignFromName(const QString& name)
{
    return valueOf(H_ALIGN_NAMES, name);
}

QString vAlignName(VAlign a)
{
    return nameOf(V_ALIGN_NAMES, a);
}

std::optional<VAlign> vAlignFromName(const QString& name)
{
    return valueOf(V_ALIGN_NAMES, name);
}

QString lineStyleName(LineStyle s)
{
    return nameOf(LINE_STYLE_NAMES, s);
}

std::optional<LineStyle> lineStyleFromName(const QString& name)
{
    return valueOf(LINE_STYLE_NAMES, name);
}

// The mask drops bits above the 24 of the colour and the zero padding keeps six digits: 0xC0 gives
// "#0000C0".
QString colorName(Rgb color)
{
    return QStringLiteral("#%1").arg(color & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

std::optional<Rgb> colorFromName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    if (!pattern.match(name).hasMatch())
        return std::nullopt;
    // The pattern has already ruled out other text, so the conversion needs no error flag.
    return static_cast<Rgb>(name.mid(1).toUInt(nullptr, 16));
}

} // namespace grid
