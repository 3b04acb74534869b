#pragma once

#include <QFont>
#include <QPalette>
#include <QRect>
#include <QSize>

#include <span>

// The main window as designed: every control's place, text, tool tip and
// focus order, in twips (15 to a pixel) relative to its container.

enum class ControlKind {
    Button,
    Label,        // centred, wrapping onto a second line where it must
    TextBox,
    Swatch,       // a flat colour swatch with a thin border
    Frame,        // a frame with a caption
    Viewport,     // a frame without border or caption that clips its child
    Canvas,
    HScrollBar,
    VScrollBar,
    CursorHolder, // carries a hand cursor image and nothing else
    Link,         // the news link; its size follows its caption
};

struct ControlDesign
{
    const char *name;      // the control's name, also its objectName
    const char *container; // the containing control's name; nullptr for the window itself
    ControlKind kind;
    const char *text;      // caption or start text; nullptr for none
    int left, top, width, height; // twips; a link's size is 0, as it follows the caption
    int tabIndex;          // position in the design's focus order
    const char *toolTip;   // nullptr for none
    bool visible;
};

// A thin decorative line from (x1, y1) to (x2, y2), twips, inside a container.
struct LineDesign
{
    const char *container;
    int x1, y1, x2, y2;
    QPalette::ColorRole color;
};

/// The main window's controls, containers before what they contain; never fails.
std::span<const ControlDesign> MainWindowControls();
/// The decorative lines that edge the viewport; never fails.
std::span<const LineDesign> MainWindowLines();

/// The window's caption.
inline constexpr const char *MainWindowCaption = "Vantorel v1.0";
/// The window's fixed client area in pixels (11160 x 8250 twips).
QSize MainWindowSize();
/// The font of the window and its controls: Tahoma 8.25 pt, or the nearest face present.
QFont MainWindowFont();

/// A control's rectangle in pixels: each of left, top, width and height rounded, halves to even.
QRect DesignRect(const ControlDesign &control);
