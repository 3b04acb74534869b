/*
 * Tests the two text-code parsers: ParseTextCodes for the percent codes of TEXT, and
 * ParseMTextCodes for the backslash, caret and brace codes of MTEXT. Each case pairs an input with
 * the runs expected back. The runs are built from one baseline format, font "txt" at height 2, by
 * small helpers that change only the fields a code should touch. PrintTo writes a run on one line,
 * so a failed comparison shows every field. The last test checks that very deep brace nesting and
 * ever-growing relative heights still give a small, bounded result.
 */
#include "mtext_codes.h"
#include "percent_codes.h"
#include "text_limits.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
// The baseline every case starts from and is compared against, so any field a code leaves alone
// must still read font "txt" and height 2.
TextFormat start()
{
    TextFormat format;
    format.font = QStringLiteral("txt");
    format.height = 2;
    return format;
}

// Copies the baseline and applies one change, so an expected run differs from start() only where
// the lambda says.
TextFormat with(const std::function<void(TextFormat &)> &change)
{
    TextFormat format = start();
    change(format);
    return format;
}

// A plain text run with no lower part and a stack character of 0, in the baseline format unless
// another is given.
TextRun text(const QString &characters, const TextFormat &format = start())
{
    return {TextRun::Kind::Text, characters, {}, 0, format};
}

// A run that carries no characters, used for the LineBreak and Tab marks.
TextRun mark(TextRun::Kind kind, const TextFormat &format = start()) { return {kind, {}, {}, 0, format}; }

// A stacked run: its upper and lower parts and the character that split them ('/', '^' or '#' in
// the cases below), always in the baseline format.
TextRun stack(const QString &upper, const QString &lower, char kind)
{
    return {TextRun::Kind::Stack, upper, lower, kind, start()};
}

// Prints the kind as a number, then text and lower in quotes, then the stack character or '-' when
// it is 0. The font, height, width factor and oblique degrees follow, with a word or letter added
// for each flag that is set.
void PrintTo(const TextRun &run, std::ostream *os)
{
    *os << "{kind " << int(run.kind) << " \"" << run.text.toStdString() << "\" \"" << run.lower.toStdString() << "\" "
        << (run.stack ? run.stack : '-') << " font " << run.format.font.toStdString() << (run.format.family ? " family" : "")
        << (run.format.bold ? " bold" : "") << " h " << run.format.height << " w " << run.format.widthFactor << " q "
        << run.format.obliqueDegrees << (run.format.underline ? " U" : "") << (run.format.overline ? " O" : "")
        << (run.format.strike ? " K" : "") << "}";
}

// One input string and the runs its parser must return for it.
struct CodesCase
{
    QString input;
    TextRuns runs;
};

TEST(TextCodes, PercentCodesOfText)
{
    // In "%%uunder%%u over" the second %%u turns underline off again, so " over" is back in the
    // baseline format.
    const TextFormat under = with([](TextFormat &f) { f.underline = true; });
    const TextFormat both = with([](TextFormat &f) { f.underline = f.overline = true; });
    // "%%065%%0661" reads two three-digit character codes, 065 giving 'A' and 066 giving 'B', and
    // the '1' after them stays plain text. Empty input gives no runs at all.
    const CodesCase cases[] = {
        {QStringLiteral("plain"), {text(QStringLiteral("plain"))}},
        {QStringLiteral("50%%d %%c20 %%p0.1 100%%%"), {text(QStringLiteral(u"50° ⌀20 ±0.1 100%"))}},
        {QStringLiteral("%%D%%C%%P"), {text(QStringLiteral(u"°⌀±"))}},
        {QStringLiteral("%%065%%0661"), {text(QStringLiteral("AB1"))}},
        {QStringLiteral("%%uunder%%u over"), {text(QStringLiteral("under"), under), text(QStringLiteral(" over"))}},
        {QStringLiteral("%%o%%uab"), {text(QStringLiteral("ab"), both)}},
        {QStringLiteral("%%kx"), {text(QStringLiteral("x"), with([](TextFormat &f) { f.strike = true; }))}},
        // Not a code: stays as written.
        {QStringLiteral("%%z %% %%12 a%b %%007"), {text(QStringLiteral("%%z %% %%12 a%b %%007"))}},
        {QString(), {}},
    };
    // Every case is parsed from the baseline, and the input is streamed into the message so a
    // failure names it.
    for (const CodesCase &c : cases)
        EXPECT_EQ(ParseTextCodes(c.input, start()), c.runs) << c.input.toStdString();
}

TEST(TextCodes, InlineCodesOfMText)
{
    using K = TextRun::Kind;
    // Relative and degenerate values, traced: "\H2x;" doubles the current height 2 to 4, and
    // "\H0.5X;" halves it to 1. "\H-2;", "\H0;" and "\W0;" change nothing. "\Q345;" reads as 345 −
    // 360 = −15 degrees. The closing brace in "{...}B" restores the format that held before the
    // group opened.
    const CodesCase cases[] = {
        {QStringLiteral("plain"), {text(QStringLiteral("plain"))}},
        {QStringLiteral("a\\Pb\\Nc\\Xd"), {text(QStringLiteral("a")), mark(K::LineBreak), text(QStringLiteral("b")),
                                           mark(K::LineBreak), text(QStringLiteral("c")), mark(K::LineBreak),
                                           text(QStringLiteral("d"))}},
        {QStringLiteral("\\P\\P"), {mark(K::LineBreak), mark(K::LineBreak)}},
        {QStringLiteral("\\H5;big"), {text(QStringLiteral("big"), with([](TextFormat &f) { f.height = 5; }))}},
        {QStringLiteral("{\\H2x;A}B"),
         {text(QStringLiteral("A"), with([](TextFormat &f) { f.height = 4; })), text(QStringLiteral("B"))}},
        {QStringLiteral("\\H0.5X;a"), {text(QStringLiteral("a"), with([](TextFormat &f) { f.height = 1; }))}},
        {QStringLiteral("\\H-2;\\H0;a"), {text(QStringLiteral("a"))}}, // no size: ignored
        {QStringLiteral("\\W0.8;a"), {text(QStringLiteral("a"), with([](TextFormat &f) { f.widthFactor = 0.8; }))}},
        {QStringLiteral("\\W2x;\\W0;a"), {text(QStringLiteral("a"), with([](TextFormat &f) { f.widthFactor = 2; }))}},
        {QStringLiteral("\\Q15;a\\Q345;b"),
         {text(QStringLiteral("a"), with([](TextFormat &f) { f.obliqueDegrees = 15; })),
          text(QStringLiteral("b"), with([](TextFormat &f) { f.obliqueDegrees = -15; }))}},
        {QStringLiteral("\\fArial|b1|i0|c0|p34;a"), {text(QStringLiteral("a"), with([](TextFormat &f) {
                                                        // The name after \f becomes the font and the run is
                                                        // marked a family; of its options, the b1 option
                                                        // shows up in the result, as bold.
                                                        f.font = QStringLiteral("Arial");
                                                        f.family = f.bold = true;
                                                    }))}},
        {QStringLiteral("\\f;\\F|c0;a"), {text(QStringLiteral("a"))}}, // no name: the font stays
        {QStringLiteral("\\Fromans.shx|c0;a"),
         {text(QStringLiteral("a"), with([](TextFormat &f) { f.font = QStringLiteral("romans.shx"); }))}},
        {QStringLiteral("\\La\\lb\\Oc\\od\\Ke\\kf"),
         {text(QStringLiteral("a"), with([](TextFormat &f) { f.underline = true; })), text(QStringLiteral("b")),
          text(QStringLiteral("c"), with([](TextFormat &f) { f.overline = true; })), text(QStringLiteral("d")),
          text(QStringLiteral("e"), with([](TextFormat &f) { f.strike = true; })), text(QStringLiteral("f"))}},
        {QStringLiteral("1\\S1/2;"), {text(QStringLiteral("1")), stack(QStringLiteral("1"), QStringLiteral("2"), '/')}},
        {QStringLiteral("\\S+0.1^-0.2;"), {stack(QStringLiteral("+0.1"), QStringLiteral("-0.2"), '^')}},
        {QStringLiteral("\\S3#4;"), {stack(QStringLiteral("3"), QStringLiteral("4"), '#')}},
        {QStringLiteral("\\S^2;"), {stack(QString(), QStringLiteral("2"), '^')}},
        {QStringLiteral("\\S1\\/2/3\\;;"), {stack(QStringLiteral("1/2"), QStringLiteral("3;"), '/')}},
        {QStringLiteral("\\Sab;"), {text(QStringLiteral("ab"))}},
        {QStringLiteral("a\\~b"), {text(QStringLiteral(u"a\u00A0b"))}},
        {QStringLiteral("\\\\ \\{ \\}"), {text(QStringLiteral("\\ { }"))}},
        {QStringLiteral("\\C1;red\\c255;x\\A1;\\T2;\\pxi-3,l3,t3;y"), {text(QStringLiteral("redxy"))}},
        // Of the paragraph settings the alignment is kept, for the paragraph's lines; braces scope it.
        {QStringLiteral("{\\pxqc;a}b\\pi2,qr;c\\pq?;d"),
         {text(QStringLiteral("a"), with([](TextFormat &f) { f.paragraph = 'c'; })), text(QStringLiteral("b")),
          text(QStringLiteral("cd"), with([](TextFormat &f) { f.paragraph = 'r'; }))}},
        {QStringLiteral("%%d %%c %%p %%%"), {text(QStringLiteral(u"° ⌀ ± %"))}},
        {QStringLiteral("a^Ib^Jc^ d^Me"), {text(QStringLiteral("a")), mark(K::Tab), text(QStringLiteral("b")),
                                           mark(K::LineBreak), text(QStringLiteral("c^de"))}},
        {QStringLiteral("a\tb\r\nc"), {text(QStringLiteral("a")), mark(K::Tab), text(QStringLiteral("b")),
                                       mark(K::LineBreak), text(QStringLiteral("c"))}},
        // Cut off, unreadable or unknown codes stay as written; what follows is read on.
        {QStringLiteral("\\H2.5"), {text(QStringLiteral("\\H2.5"))}},
        {QStringLiteral("\\Habc;x"), {text(QStringLiteral("\\Habc;x"))}},
        {QStringLiteral("\\Hx;\\W;\\Q;"), {text(QStringLiteral("\\Hx;\\W;\\Q;"))}},
        {QStringLiteral("\\S1/2"), {text(QStringLiteral("\\S1/2"))}},
        {QStringLiteral("\\Zz\\Pa"), {text(QStringLiteral("\\Zz")), mark(K::LineBreak), text(QStringLiteral("a"))}},
        {QStringLiteral("end\\"), {text(QStringLiteral("end\\"))}},
        {QStringLiteral("a^"), {text(QStringLiteral("a^"))}},
        {QStringLiteral("{\\fArial"), {text(QStringLiteral("\\fArial"))}},
        // Unbalanced braces: a stray close is ignored, an open group runs to the end.
        {QStringLiteral("}a{b"), {text(QStringLiteral("ab"))}},
        {QStringLiteral("{\\H3;a"), {text(QStringLiteral("a"), with([](TextFormat &f) { f.height = 3; }))}},
    };
    // The same check as for the percent codes, now with the MTEXT parser.
    for (const CodesCase &c : cases)
        EXPECT_EQ(ParseMTextCodes(c.input, start()), c.runs) << c.input.toStdString();
}

TEST(TextCodes, MTextWorkStaysBounded)
{
    // Nesting far deeper than any drawing: one run, in the outer format once all braces close.
    const QString deep = QString(100000, u'{') + QStringLiteral("\\H3;a") + QString(100000, u'}') + u'b';
    // 100000 opening braces, then "\H3;" for "a" at height 3. After as many closes, "b" is back at
    // the baseline, so the depth of nesting does not change the result.
    EXPECT_EQ(ParseMTextCodes(deep, start()),
              (TextRuns{text(QStringLiteral("a"), with([](TextFormat &f) { f.height = 3; })), text(QStringLiteral("b"))}));

    // Relative heights that grow without end stop at the largest size.
    QString growing;
    // 200 factors of 1000 multiply out to 1e600, beyond the largest double, so the cap is checked
    // well past the point where an uncapped height would overflow.
    for (int i = 0; i < 200; ++i)
        growing += QStringLiteral("\\H1000x;");
    const TextRuns runs = ParseMTextCodes(growing + u'a', start());
    // None of the codes adds text, so the single 'a' gives exactly one run.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].format.height, MaxTextSize);
}
} // namespace
