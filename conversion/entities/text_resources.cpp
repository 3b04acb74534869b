#include "text_resources.h"

const TextStyle &TextStyleNamed(const ConversionState &state, std::string_view name)
{
    static const TextStyle standard;
    const auto find = [&state](std::string_view key) -> const TextStyle * {
        const auto found = state.Definitions.textStyles.constFind(QByteArray(key.data(), qsizetype(key.size())).toUpper());
        return found == state.Definitions.textStyles.cend() ? nullptr : &found.value();
    };
    if (const TextStyle *style = name.empty() ? nullptr : find(name))
        return *style;
    if (const TextStyle *style = find("STANDARD"))
        return *style;
    return standard;
}

FontLibrary &TextFonts(ConversionState &state)
{
    if (!state.Fonts)
        state.Fonts = std::make_shared<FontLibrary>();
    return *state.Fonts;
}
