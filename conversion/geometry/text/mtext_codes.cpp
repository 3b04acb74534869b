#include "mtext_codes.h"

#include "numbers.h"
#include "percent_codes.h"
#include "text_limits.h"

#include <QList>

#include <cmath>
#include <string>

namespace {
// A number as MTEXT codes write it; false for anything else.
bool readNumber(QStringView text, double &value)
{
    const std::string latin = text.toString().toStdString();
    return ParseDxfNumber(latin, value) && std::isfinite(value);
}

// "2.5" or, relative to `current`, "2x"; false when it spells no size above 0.
bool readSize(QStringView text, double current, double &size)
{
    const bool relative = text.endsWith(u'x') || text.endsWith(u'X');
    double value = 0;
    if (!readNumber(relative ? text.chopped(1) : text, value))
        return false;
    if (value > 0)
        size = relative ? current * value : value;
    return true;
}

class MTextParser
{
public:
    MTextParser(QStringView text, const TextFormat &start) : m_text(text) { m_run.format = start; }

    TextRuns parse()
    {
        // Every run draws a glyph or costs one, so runs past the glyph budget could draw nothing.
        while (m_at < m_text.size() && qsizetype(m_runs.size()) <= MaxGlyphsPerText) {
            const QChar c = m_text[m_at];
            if (c == u'\\')
                backslash();
            else if (c == u'{')
                open();
            else if (c == u'}')
                close();
            else if (c == u'^')
                caret();
            else if (const SymbolCode symbol = SymbolCodeAt(m_text, m_at); symbol.length > 0) {
                m_run.text += QString::fromUcs4(&symbol.character, 1);
                m_at += symbol.length;
            } else {
                control(c);
                ++m_at;
            }
        }
        flush();
        return std::move(m_runs);
    }

private:
    TextFormat &format() { return m_run.format; }

    void flush()
    {
        if (!m_run.text.isEmpty())
            m_runs.push_back(m_run);
        m_run.text.clear();
    }

    // Ends the run in the current format, so that a new format or a break can follow.
    void push(TextRun::Kind kind)
    {
        flush();
        TextRun mark;
        mark.kind = kind;
        mark.format = format();
        m_runs.push_back(std::move(mark));
    }

    void setFormat(const TextFormat &next)
    {
        if (next == format())
            return;
        flush();
        format() = next;
    }

    // Characters that a decoder may hand on as they are.
    void control(QChar c)
    {
        if (c == u'\t')
            push(TextRun::Kind::Tab);
        else if (c == u'\n')
            push(TextRun::Kind::LineBreak);
        else if (c != u'\r')
            m_run.text += c;
    }

    void open()
    {
        ++m_at;
        if (m_groups.size() < MaxGroupDepth)
            m_groups.push_back(format());
        else
            ++m_ignoredOpens;
    }

    void close()
    {
        ++m_at;
        if (m_ignoredOpens > 0) {
            --m_ignoredOpens;
        } else if (!m_groups.empty()) {
            setFormat(m_groups.back());
            m_groups.pop_back();
        }
    }

    // DXF writes control characters as a caret and a letter.
    void caret()
    {
        if (m_at + 1 >= m_text.size()) {
            m_run.text += m_text[m_at++];
            return;
        }
        const QChar next = m_text[m_at + 1];
        m_at += 2;
        if (next == u'I')
            push(TextRun::Kind::Tab);
        else if (next == u'J')
            push(TextRun::Kind::LineBreak);
        else if (next == u' ')
            m_run.text += u'^';
        else if (!(next.unicode() >= '@' && next.unicode() <= '_')) {
            m_run.text += u'^';
            m_run.text += next;
        }
    }

    // The value of a code that runs to a semicolon; false, reading nothing, when there is none.
    bool argument(QStringView &value)
    {
        const qsizetype begin = m_at + 2;
        const qsizetype end = m_text.indexOf(u';', begin);
        if (end < 0)
            return false;
        value = m_text.sliced(begin, end - begin);
        m_at = end + 1;
        return true;
    }

    // A code is drawn as written when it cannot be read.
    void literal()
    {
        m_run.text += m_text[m_at++];
        if (m_at < m_text.size())
            m_run.text += m_text[m_at++];
    }

    void backslash()
    {
        if (m_at + 1 >= m_text.size()) {
            m_run.text += m_text[m_at++];
            return;
        }
        const char16_t code = m_text[m_at + 1].unicode();
        switch (code) {
        case '\\':
        case '{':
        case '}':
            m_run.text += QChar(code);
            m_at += 2;
            return;
        case 'P':
        case 'N':
        case 'X':
            m_at += 2;
            push(TextRun::Kind::LineBreak);
            return;
        case '~':
            m_at += 2;
            m_run.text += QChar(0x00A0);
            return;
        case 'L':
        case 'l':
        case 'O':
        case 'o':
        case 'K':
        case 'k': {
            m_at += 2;
            TextFormat next = format();
            bool &line = (code == 'L' || code == 'l') ? next.underline : (code == 'O' || code == 'o') ? next.overline : next.strike;
            line = code == 'L' || code == 'O' || code == 'K';
            setFormat(next);
            return;
        }
        case 'S':
            stack();
            return;
        case 'H':
        case 'W':
        case 'Q':
        case 'f':
        case 'F':
        case 'A':
        case 'C':
        case 'c':
        case 'T':
        case 'p':
            valueCode(code);
            return;
        default:
            literal();
            return;
        }
    }

    void valueCode(char16_t code)
    {
        const qsizetype at = m_at;
        QStringView value;
        if (!argument(value)) {
            literal();
            return;
        }
        TextFormat next = format();
        bool ok = true;
        switch (code) {
        case 'H':
            ok = readSize(value, next.height, next.height);
            next.height = LimitSize(next.height);
            break;
        case 'W':
            ok = readSize(value, next.widthFactor, next.widthFactor);
            next.widthFactor = LimitWidthFactor(next.widthFactor);
            break;
        case 'Q':
            ok = readNumber(value, next.obliqueDegrees);
            next.obliqueDegrees = LimitOblique(next.obliqueDegrees);
            break;
        case 'f':
        case 'F':
            font(value, code == 'f', next);
            break;
        case 'p':
            paragraph(value, next);
            break;
        default: // colour, character alignment and tracking do not change the shapes
            break;
        }
        if (!ok) {
            m_at = at;
            literal();
            return;
        }
        setFormat(next);
    }

    // \pxqc; or \pi1,l2,t3,qr; (an x may lead): of the paragraph settings, only the alignment (q) moves
    // anything. Indents and tab stops are left alone.
    static void paragraph(QStringView value, TextFormat &next)
    {
        for (QStringView item : value.split(u',')) {
            item = item.trimmed();
            if (item.startsWith(u'x'))
                item = item.sliced(1);
            if (item.size() == 2 && item[0] == u'q') {
                const char16_t a = item[1].toLower().unicode();
                if (a == 'l' || a == 'c' || a == 'r' || a == 'j' || a == 'd')
                    next.paragraph = char(a);
                else if (a == '*')
                    next.paragraph = 0;
            }
        }
    }

    // \fArial|b1|i0|c0|p34; names a family with its flags, \Fromans.shx|c0; a font file; an empty
    // name keeps the font.
    static void font(QStringView value, bool family, TextFormat &next)
    {
        const qsizetype bar = value.indexOf(u'|');
        const QStringView name = (bar < 0 ? value : value.first(bar)).trimmed();
        if (name.isEmpty())
            return;
        next.font = name.toString();
        next.family = family;
        next.bold = false;
        next.italic = false;
        if (!family || bar < 0)
            return;
        for (QStringView flag : value.sliced(bar + 1).split(u'|')) {
            if (flag.size() >= 2 && (flag[0] == u'b' || flag[0] == u'i'))
                (flag[0] == u'b' ? next.bold : next.italic) = flag[1] != u'0';
        }
    }

    // \S upper ^ lower ; where the separator is ^, / or #, and \ escapes any of them or the semicolon.
    void stack()
    {
        QString parts[2];
        char separator = 0;
        qsizetype i = m_at + 2;
        for (; i < m_text.size() && m_text[i] != u';'; ++i) {
            QChar c = m_text[i];
            if (c == u'\\' && i + 1 < m_text.size())
                c = m_text[++i];
            else if (!separator && (c == u'^' || c == u'/' || c == u'#')) {
                separator = char(c.unicode());
                continue;
            }
            parts[separator ? 1 : 0] += c;
        }
        if (i >= m_text.size()) {
            literal();
            return;
        }
        m_at = i + 1;
        if (!separator) {
            m_run.text += parts[0];
            return;
        }
        flush();
        TextRun run;
        run.kind = TextRun::Kind::Stack;
        run.text = parts[0];
        run.lower = parts[1];
        run.stack = separator;
        run.format = format();
        m_runs.push_back(std::move(run));
    }

    QStringView m_text;
    qsizetype m_at = 0;
    TextRun m_run; // the text run being gathered, in the current format
    TextRuns m_runs;
    std::vector<TextFormat> m_groups; // the formats that open braces will restore
    int m_ignoredOpens = 0;           // braces opened beyond MaxGroupDepth
};
} // namespace

TextRuns ParseMTextCodes(QStringView text, const TextFormat &start) { return MTextParser(text, start).parse(); }
