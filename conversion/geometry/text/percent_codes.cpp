#include "percent_codes.h"

SymbolCode SymbolCodeAt(QStringView text, qsizetype at)
{
    if (at + 2 >= text.size() || text[at] != u'%' || text[at + 1] != u'%')
        return {};
    switch (text[at + 2].toLower().unicode()) {
    case 'c': return {U'\u2300', 3};
    case 'd': return {U'\u00B0', 3};
    case 'p': return {U'\u00B1', 3};
    case '%': return {U'%', 3};
    default: break;
    }
    if (at + 5 > text.size())
        return {};
    char32_t number = 0;
    for (qsizetype i = at + 2; i < at + 5; ++i) {
        if (!text[i].isDigit() || text[i].unicode() > '9')
            return {};
        number = number * 10 + (text[i].unicode() - '0');
    }
    if (number < 32 || number > 255)
        return {};
    return {number, 5};
}

TextRuns ParseTextCodes(QStringView text, const TextFormat &start)
{
    TextRuns runs;
    TextRun run;
    run.format = start;
    if (!text.contains(QLatin1String("%%"))) {
        if (!text.isEmpty())
            runs.push_back({TextRun::Kind::Text, text.toString(), {}, 0, start});
        return runs;
    }
    auto flush = [&] {
        if (!run.text.isEmpty())
            runs.push_back(run);
        run.text.clear();
    };
    qsizetype i = 0;
    while (i < text.size()) {
        if (const SymbolCode symbol = SymbolCodeAt(text, i); symbol.length > 0) {
            run.text += QString::fromUcs4(&symbol.character, 1);
            i += symbol.length;
            continue;
        }
        bool *line = nullptr;
        if (i + 2 < text.size() && text[i] == u'%' && text[i + 1] == u'%') {
            switch (text[i + 2].toLower().unicode()) {
            case 'u': line = &run.format.underline; break;
            case 'o': line = &run.format.overline; break;
            case 'k': line = &run.format.strike; break;
            default: break;
            }
        }
        if (line) {
            flush();
            *line = !*line;
            i += 3;
            continue;
        }
        run.text += text[i++];
    }
    flush();
    return runs;
}
