/*
 * Runs the converter with and without -v on a drawing that holds two 3DSOLID entities, a REGION, a
 * reference to the undefined block NOPE and a line, and checks that only the verbose run writes to
 * standard error, with both runs succeeding.
 */
#include "converter_run.h"
#include "test_files.h"

#include <gtest/gtest.h>

namespace {
TEST(Verbose, TellsWhatWasNotDrawnOneLineEach)
{
    TestFolder folder;
    // Two kinds that are read but not drawn, and a reference to a block that the drawing lacks.
    const QString in = folder.write(QStringLiteral("parts.dxf"),
                                    EntitiesDxf("0\n3DSOLID\n8\n0\n1\nxyz\n0\nREGION\n8\n0\n0\n3DSOLID\n8\n0\n"
                                                "0\nINSERT\n2\nNOPE\n10\n1\n20\n1\n0\nLINE\n11\n2\n21\n2\n"));
    const QString bmp = folder.path(QStringLiteral("parts.bmp"));
    const ConverterRun verbose = RunConverter({QStringLiteral("-v"), QStringLiteral("-o"), bmp, in});
    EXPECT_EQ(verbose.exitCode, 0);
    // Each note starts with the program name and the input path; entities not drawn are counted
    // per kind, in the plural or the singular, before the missing block is named, and the last
    // note gives the picture size and the output path.
    EXPECT_EQ(verbose.err, QStringLiteral("vantorel-convert: %1: drawing unit mm (assumed: the drawing names none), "
                                          "452.12 dpi\n"
                                          "vantorel-convert: %1: 2 3DSOLID entities not drawn\n"
                                          "vantorel-convert: %1: 1 REGION entity not drawn\n"
                                          "vantorel-convert: %1: block \"NOPE\" is referenced but not defined; "
                                          "left out\n"
                                          "vantorel-convert: %1: 699 x 440 pixels written to %2\n")
                               .arg(in, bmp));
    const ConverterRun quiet = RunConverter({QStringLiteral("-o"), bmp, in});
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_EQ(quiet.err, QString());
}
} // namespace
