#include "main_window_layout.h"

#include "design_units.h"

namespace {
constexpr int ClientWidth = 11160;
constexpr int ClientHeight = 8250;

constexpr const char *ColorTip = "Click to change color.";

constexpr ControlDesign Controls[] = {
    // name, container, kind, text, left, top, width, height, tab index, tool tip, visible
    {"openButton", nullptr, ControlKind::Button, "Open", 210, 105, 645, 435, 0, "Open DXF file.", true},
    {"saveButton", nullptr, ControlKind::Button, "Save", 945, 105, 645, 435, 1, "Save drawing as image file.", true},
    {"helpButton", nullptr, ControlKind::Button, "Help", 1680, 105, 645, 435, 2, "Get help.", true},
    {"aboutButton", nullptr, ControlKind::Button, "About", 2415, 105, 645, 435, 3, "About.", true},
    {"multiplierLabel", nullptr, ControlKind::Label, "DXF Multiplier", 3150, 105, 750, 435, 9, "Enter DXF multuplier.", true},
    {"multiplierBox", nullptr, ControlKind::TextBox, "17.8", 3990, 210, 540, 285, 4, "Enter DXF multuplier.", true},
    {"drawWidthLabel", nullptr, ControlKind::Label, "Draw Width:", 4620, 105, 645, 435, 10, "Enter line width.", true},
    {"drawWidthBox", nullptr, ControlKind::TextBox, "1", 5355, 210, 540, 285, 5, "Enter line width.", true},
    {"marginLabel", nullptr, ControlKind::Label, "Margin: % of drawing size", 5985, 105, 1065, 435, 11, "Enter margin.", true},
    {"marginBox", nullptr, ControlKind::TextBox, "0", 7140, 210, 540, 285, 6, "Enter margin.", true},
    {"lineColorLabel", nullptr, ControlKind::Label, " Line Color", 7770, 105, 435, 435, 12, ColorTip, true},
    {"lineColorSwatch", nullptr, ControlKind::Swatch, nullptr, 8295, 210, 330, 285, 8, ColorTip, true},
    {"backColorLabel", nullptr, ControlKind::Label, "Background Color", 8715, 105, 960, 435, 13, ColorTip, true},
    {"backColorSwatch", nullptr, ControlKind::Swatch, nullptr, 9765, 210, 330, 285, 14, ColorTip, true},
    {"applyButton", nullptr, ControlKind::Button, "Apply", 10290, 105, 645, 435, 7, "Apply new setting.", true},
    {"drawingFrame", nullptr, ControlKind::Frame, " Drawing ", 105, 630, 10935, 7260, 15, nullptr, true},
    {"openHandHolder", "drawingFrame", ControlKind::CursorHolder, nullptr, 1365, 210, 540, 15, 16, nullptr, true},
    {"closedHandHolder", "drawingFrame", ControlKind::CursorHolder, nullptr, 3360, 210, 645, 15, 17, nullptr, false},
    {"viewport", "drawingFrame", ControlKind::Viewport, nullptr, 105, 315, 10410, 6525, 18, nullptr, true},
    {"canvasView", "viewport", ControlKind::Canvas, nullptr, 0, 0, 10410, 6525, 19, nullptr, true},
    {"verticalBar", "drawingFrame", ControlKind::VScrollBar, nullptr, 10540, 315, 225, 6540, 20, nullptr, true},
    {"horizontalBar", "drawingFrame", ControlKind::HScrollBar, nullptr, 80, 6850, 10490, 225, 21, nullptr, true},
    {"newsLink", nullptr, ControlKind::Link, nullptr, 105, 7980, 0, 0, 22, nullptr, true},
};

constexpr LineDesign Lines[] = {
    {"drawingFrame", 105, 6825, 105, 315, QPalette::Mid},
    {"drawingFrame", 10500, 315, 105, 315, QPalette::Mid},
    {"drawingFrame", 10523, 350, 10523, 6850, QPalette::Shadow},
    {"drawingFrame", 120, 6840, 10530, 6840, QPalette::Mid},
};
} // namespace

std::span<const ControlDesign> MainWindowControls() { return Controls; }

std::span<const LineDesign> MainWindowLines() { return Lines; }

QSize MainWindowSize() { return {TwipsToPixels(ClientWidth), TwipsToPixels(ClientHeight)}; }

QFont MainWindowFont() { return DesignFont(QStringLiteral("Tahoma"), 8.25); }

QRect DesignRect(const ControlDesign &control)
{
    return TwipsRect(control.left, control.top, control.width, control.height);
}
