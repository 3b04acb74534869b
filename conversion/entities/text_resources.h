#pragma once

#include "conversion_state.h"
#include "font_library.h"
#include "text_style.h"

#include <string_view>

/// The STYLE record that a text's code 7 names, by name in any case; an empty name or one the table
/// lacks reads as STANDARD, and a drawing without that as the standard font at its defaults. Never fails.
const TextStyle &TextStyleNamed(const ConversionState &state, std::string_view name);

/// The conversion's font library, made here when the driver has not made one (a handler run on its own).
FontLibrary &TextFonts(ConversionState &state);
