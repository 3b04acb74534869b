#pragma once

#include "conversion_state.h"
#include "pattern_text.h"

#include <string_view>

/// The texts that the pattern of the linetype `name` carries, laid out in their styles (a handle that names no
/// style reads as STANDARD) with the conversion's fonts, once per conversion; null when it carries none or none
/// of them has ink. A height that is no number above 0 gives that text nothing to draw. Never fails.
SharedPatternTexts LinetypeTextsOf(ConversionState &state, std::string_view name);
