/*
 * Lays out the texts carried by a linetype's pattern as shapes, once per conversion.
 * LinetypeTextsOf keeps them in a cache keyed by the upper-cased linetype name. It drops the whole
 * cache when the conversion's font library differs from the one the cache was built with. layOut
 * finds each text's style through its handle and lays the text out at a height that folds in the
 * style's fixed height.
 */
#include "linetype_texts.h"

#include "single_line_text.h"
#include "text_layout.h"
#include "text_resources.h"

#include <cmath>

namespace {
double finiteOr(double value, double otherwise) { return std::isfinite(value) ? value : otherwise; }

SharedPatternTexts layOut(ConversionState &state, const std::vector<LinetypeText> &texts)
{
    auto laidOut = std::make_shared<PatternTexts>();
    for (const LinetypeText &source : texts) {
        const QByteArray styleName = state.Definitions.textStyleHandles.value(source.styleHandle);
        TextStyle style = TextStyleNamed(state, std::string_view(styleName.constData(), std::size_t(styleName.size())));
        // The style's fixed height is scaled by the element; a style without one takes the scale as the height.
        SingleLineText text(SingleLineText::Kind::Text, state.TextDecoder);
        text.value.assign(source.text.constData(), std::size_t(source.text.size()));
        // With a style fixed at 2.5 and an element scale of 0.4 the height is 1; a style with 0
        // gives 0.4.
        text.height = style.fixedHeight > 0 ? style.fixedHeight * source.scale : source.scale;
        // Zeroed so the layout takes the height computed above rather than the style's own.
        style.fixedHeight = 0;
        PatternText placed;
        placed.element = source.element;
        placed.shapes = LayoutText(text, style, TextFonts(state));
        // A text that yields no shapes is dropped rather than kept as an empty entry.
        if (placed.shapes.isEmpty())
            continue;
        placed.bounds = placed.shapes.bounds();
        placed.offset = QPointF(finiteOr(source.x, 0), finiteOr(source.y, 0));
        placed.rotationDegrees = finiteOr(source.rotationDegrees, 0);
        placed.absolute = source.flags & LinetypeText::AbsoluteRotation;
        placed.upright = source.flags & LinetypeText::Upright;
        laidOut->push_back(std::move(placed));
    }
    // Null when no text has ink; that null is cached as well, so the work is not repeated.
    return laidOut->empty() ? nullptr : SharedPatternTexts(std::move(laidOut));
}
} // namespace

SharedPatternTexts LinetypeTextsOf(ConversionState &state, std::string_view name)
{
    const std::vector<LinetypeText> *texts = state.Definitions.linetypes.findTexts(name);
    if (!texts)
        return nullptr;
    LinetypeTextCache &cache = state.LinetypeTexts;
    TextFonts(state);
    // Shapes depend on the fonts, so a different library invalidates every cached layout; the
    // second entity half runs with its own FontLibrary.
    if (cache.fonts != state.Fonts) {
        cache.byName.clear();
        cache.fonts = state.Fonts;
    }
    // Upper-cased so that names differing only in case share one entry.
    const QByteArray key = QByteArray(name.data(), qsizetype(name.size())).toUpper();
    const auto found = cache.byName.constFind(key);
    if (found != cache.byName.cend())
        return found.value();
    SharedPatternTexts laidOut = layOut(state, *texts);
    cache.byName.insert(key, laidOut);
    return laidOut;
}
