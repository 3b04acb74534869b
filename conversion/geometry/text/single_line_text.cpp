#include "single_line_text.h"

SingleLineText::SingleLineText(Kind kind, DxfTextDecoder decoder) : kind(kind), decoder(std::move(decoder)) {}

QString SingleLineText::text() const
{
    return decoder.decode(kind == Kind::AttributeDefinition ? std::string_view(tag) : std::string_view(value));
}
