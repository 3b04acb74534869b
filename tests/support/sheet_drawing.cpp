/*
 * Builds, as group-code and value lines, a DXF drawing of Model and two paper-space layouts, and
 * the VIEWPORT entities placed on them. dxf() splices the caller's fragments between fixed
 * sections, and each LAYOUT object names its block record by handle, which is how a sheet finds
 * its entities.
 */
#include "sheet_drawing.h"

namespace {
// Seventeen significant digits let any double read back exactly.
QByteArray number(double value) { return QByteArray::number(value, 'g', 17); }

// Code 330 points at the block record whose entities the layout shows, and 71 orders the tabs.
QByteArray layout(const char *handle, const char *name, int tabOrder, const char *blockRecord, const QByteArray &plot)
{
    return QByteArray("0\nLAYOUT\n5\n") + handle + "\n100\nAcDbPlotSettings\n1\nSetup\n" + plot +
           "100\nAcDbLayout\n1\n" + name + "\n70\n1\n71\n" + QByteArray::number(tabOrder) + "\n330\n" + blockRecord + "\n";
}
} // namespace

QByteArray SheetDrawing::PlotSettingsCodes(double width, double height, const QByteArray &more)
{
    // Margins 40 to 43 are zero, 44 and 45 are the paper size, and 72 = 1 sets millimetres.
    return "40\n0\n41\n0\n42\n0\n43\n0\n44\n" + number(width) + "\n45\n" + number(height) + "\n72\n1\n73\n0\n" + more;
}

QByteArray SheetDrawing::dxf() const
{
    QByteArray text = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1018\n" + headerVariables +
                      "0\nENDSEC\n0\nSECTION\n2\nTABLES\n" + tables +
                      "0\nTABLE\n2\nLAYER\n"
                      "0\nLAYER\n5\n10\n2\n0\n70\n0\n62\n7\n"
                      "0\nLAYER\n5\n11\n2\nWALLS\n70\n0\n62\n1\n"
                      "0\nLAYER\n5\n12\n2\nNOPLOT\n70\n0\n62\n7\n290\n0\n"
                      "0\nENDTAB\n"
                      "0\nTABLE\n2\nBLOCK_RECORD\n"
                      "0\nBLOCK_RECORD\n5\n1F\n2\n*Model_Space\n"
                      "0\nBLOCK_RECORD\n5\n20\n2\n*Paper_Space\n"
                      "0\nBLOCK_RECORD\n5\n21\n2\n*Paper_Space0\n"
                      "0\nENDTAB\n"
                      "0\nENDSEC\n"
                      "0\nSECTION\n2\nBLOCKS\n"
                      "0\nBLOCK\n8\n0\n2\n*Model_Space\n70\n0\n10\n0\n20\n0\n0\nENDBLK\n"
                      "0\nBLOCK\n8\n0\n2\n*Paper_Space\n70\n0\n10\n0\n20\n0\n0\nENDBLK\n"
                      "0\nBLOCK\n8\n0\n2\n*Paper_Space0\n70\n0\n10\n0\n20\n0\n";
    // Sheet B's entities go inside the still open *Paper_Space0 block, which the next line closes.
    text += sheetB;
    text += "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    text += model;
    text += sheetA;
    text += "0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n";
    // Handles 1F, 20 and 21 are the block records above; Model takes Sheet A's plot codes.
    text += layout("30", "Model", 0, "1F", plotA);
    text += layout("31", "Sheet A", 1, "20", plotA);
    text += layout("32", "Sheet B", 2, "21", plotB);
    text += "0\nENDSEC\n0\nEOF\n";
    return text;
}

QByteArray SheetViewport(double cx, double cy, double width, double height, double vx, double vy, double viewHeight,
                         const QByteArray &more)
{
    // Codes 16, 26 and 36 give a view straight down the Z axis.
    return "0\nVIEWPORT\n67\n1\n8\n0\n100\nAcDbViewport\n10\n" + number(cx) + "\n20\n" + number(cy) + "\n40\n" +
           number(width) + "\n41\n" + number(height) + "\n68\n2\n69\n2\n12\n" + number(vx) + "\n22\n" + number(vy) +
           "\n16\n0\n26\n0\n36\n1\n45\n" + number(viewHeight) + "\n" + more;
}
