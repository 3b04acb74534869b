#pragma once

#include "canvas.h"
#include "conversion_state.h"
#include "dash_pattern.h"
#include "pattern_text.h"
#include "text_shapes.h"

#include <QLineF>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QPolygonF>
#include <QTransform>

#include <optional>
#include <utility>
#include <vector>

// The one mapping from drawing units to the canvas. Entity handlers hand it
// geometry in drawing units (y up); it records what the geometry reaches, and
// in the drawing pass it also moves, flips and draws it.
//
// Each kind keeps its own arithmetic: a point lands one pixel left of and
// below the general mapping, lines and circles are whole twips rounded after
// scaling, polyline vertices stay fractional. Geometry first passes through the
// current transform (an entity's plane, the block references it sits in);
// under a transform that is not a similarity, circles and arcs become ellipses.
class DrawingMapping
{
public:
    /// A mapping for the pass that `state.Pass` names, at `state.DxfMultiplier` pixels per drawing unit.
    /// The multiplier is read at its first use; every call that uses it throws
    /// ConversionError(InvalidSetting) when it is no number, or not above 0.
    DrawingMapping(ConversionState &state, Canvas &canvas);

    /// Pixels per drawing unit.
    double scale()
    {
        if (m_s == 0)
            readScale();
        return m_s;
    }
    /// True in the drawing pass.
    bool drawing() const { return m_drawing; }

    /// Whether what follows shows; hidden geometry is neither measured nor drawn.
    void setVisible(bool visible) { m_visible = visible; }
    bool visible() const { return m_visible; }

    /// The colour of what follows (0x00BBGGRR). The canvas takes it at the next drawing, and only when it
    /// differs from the colour it last took from here: a change of colour makes it finish what it holds.
    void setColor(Rgb color) { m_color = color; }
    /// The width of what follows in pixels, where wider than the draw width; 0: the draw width. The canvas takes
    /// it at the next drawing, as it takes the colour.
    void setLineWeight(int pixels) { m_lineWeight = pixels; }

    /// The linetype of what follows: its pattern in the entity's drawing units (dash > 0, gap < 0, dot 0, starting
    /// with a dash or a dot); empty: continuous. In the drawing pass line(), arc(), circle(), bulgeSegment(),
    /// ellipse(), ellipseAxes() and curve() draw only its dashes; the pattern grows with the block references'
    /// scale. A pattern shorter than 2 pixels in the picture, or with elements a quarter pixel long on average,
    /// is drawn continuous, as is a piece that cannot hold one whole pattern.
    void setLinePattern(std::vector<double> pattern)
    {
        m_pattern = std::move(pattern);
        setPatternRunsOn(false);
        if (m_texts)
            setPatternTexts({}, 1);
    }
    /// The texts that the current pattern carries, each drawn where the pattern places its element's end, at
    /// `scale` times its size (the pattern's own scale; the block references' scale is added as for the pattern);
    /// null: none. Texts are drawn only where the pattern is: not on a piece drawn continuous. Call after
    /// setLinePattern(), which forgets them.
    void setPatternTexts(SharedPatternTexts texts, double scale);
    const std::vector<double> &linePattern() const { return m_pattern; }
    /// While on, each bulgeSegment() takes the pattern on from where the segment before left it, the first from
    /// the pattern's start; while off, each is laid on its own with a dash at both ends.
    void setPatternRunsOn(bool on)
    {
        m_runOn = on;
        m_phase = 0;
    }

    /// The transform of drawing units that block references apply (identity at the top level).
    const QTransform &blockTransform() const { return m_block; }
    void setBlockTransform(const QTransform &transform);
    /// The entity's own plane: its coordinates to the plan view, composed before the block transform.
    void setEntityTransform(const QTransform &transform);
    /// The whole transform that geometry passes through.
    const QTransform &transform() const { return m_transform; }
    /// A quarter pixel in the units of what is handed on under the current transform, for flattening curves:
    /// the length that no direction stretches beyond a quarter pixel. A transform that collapses everything
    /// gives the largest double. Throws as scale() does.
    double quarterPixel();
    /// The part of the plane, in the units of what is handed on under the current transform, that can show
    /// on the canvas: the box around the canvas, widened by a margin for the pen, mapped back. Valid in the
    /// drawing pass, when the canvas has its size; empty where the transform collapses the plane.
    QRectF visibleArea();

    /// A POINT's dot.
    void point(QPointF p);
    /// A LINE's segment, its ends in whole twips.
    void line(QPointF a, QPointF b);
    /// A whole circle, centre and radius in whole twips.
    void circle(QPointF centre, double radius);
    /// A circle's arc from `startDegrees` counter-clockwise to `endDegrees`, in whole twips; an arc of a
    /// whole turn or more is the whole circle.
    void arc(QPointF centre, double radius, double startDegrees, double endDegrees);
    /// A polyline segment from `a` to `b`, straight or the arc of `bulge` (the tangent of a quarter of
    /// its included angle, negative clockwise), in fractional twips.
    void bulgeSegment(QPointF a, QPointF b, double bulge);
    /// An ELLIPSE: centre, the end of its major axis relative to the centre, minor over major, dotted from
    /// parameter t0 to t1 (radians, counter-clockwise from the major axis; clockwise when `clockwise`).
    void ellipse(QPointF centre, QPointF major, double ratio, double t0, double t1, bool clockwise);
    /// An ellipse given by two conjugate half-diameters (`u` at parameter 0, `v` at pi / 2, not necessarily
    /// at right angles), dotted from parameter t0 to t1 (radians).
    void ellipseAxes(QPointF centre, QPointF u, QPointF v, double t0, double t1);
    /// Straight segments through the points, closed back to the first when `closed`.
    void polyline(const QPointF *points, qsizetype count, bool closed = false);
    void polyline(const std::vector<QPointF> &points, bool closed = false)
    {
        polyline(points.data(), qsizetype(points.size()), closed);
    }
    /// An open curve (or closed, back to its first point) through the points, the linetype laid once along the
    /// whole, with a dash at both ends; otherwise as polyline().
    void curve(const std::vector<QPointF> &points, bool closed = false);
    /// A laid-out text: each glyph's strokes drawn at the draw width and its outline filled, where the glyph's
    /// transform places them, then the lines along the text as polyline() draws them. Glyphs are measured by
    /// their hulls, which reach as far as their shapes, so that the first pass maps few points.
    void text(const TextShapes &shapes);
    /// Measures the point as a polyline vertex, without drawing anything.
    void measurePoint(QPointF p);
    /// Separate straight segments, each from p1 to p2, in fractional twips, drawn in the drawing pass.
    /// They must lie within what was measured already (a hatch's lines within its boundary): they measure nothing.
    void segments(const std::vector<QLineF> &lines);
    /// The area that `path` encloses, by its fill rule.
    void fill(const QPainterPath &path);
    /// An endless line through `base` along `direction` (a RAY only from `base` on), cut to the canvas;
    /// it never widens the extent. A zero direction draws nothing.
    void endlessLine(QPointF base, QPointF direction, bool ray);

private:
    // Twips at the multiplier, y up, before the shift.
    QPointF twips(QPointF p) const { return {p.x() * m_s * 15, p.y() * m_s * 15}; }
    void measure(double x, double y);
    // Whether geometry is to be handled at all; reads the multiplier at the first use.
    bool active()
    {
        if (!m_visible)
            return false;
        if (m_s == 0)
            readScale();
        return true;
    }
    void readScale();
    float canvasX(double twipsX) const { return float(twipsX + m_state.ShiftX); }
    float canvasY(double twipsY) const { return float(double(m_state.CanvasHeight) - (twipsY + m_state.ShiftY)); }
    QPointF canvasPoint(QPointF twipsPoint) const { return {canvasX(twipsPoint.x()), canvasY(twipsPoint.y())}; }
    // An arc in twips, y up, counter-clockwise from `start` to `end` (radians); the linetype runs from the end
    // backwards when `reversed`.
    void arcInTwips(double cx, double cy, double r, double start, double end, bool reversed = false);
    // polyline(), the linetype laid along the whole by `alignment` when it has one.
    void strokePath(const QPointF *points, qsizetype count, bool closed, std::optional<DashAlignment> alignment);
    // The linetype's pattern in twips under the current transform, into m_twipsPattern; false when what
    // follows is drawn continuous.
    bool patternInTwips();
    // The part of the plane in twips that can show on the canvas, with room for the pen: on the canvas (y down),
    // and before the shift (y up).
    QRectF canvasReach() const;
    QRectF reachableTwips() const;
    // The dashes of the linetype along a segment or a path on the canvas (twips, y down) or an arc (twips, y up,
    // before the shift); false, drawing nothing, when the piece is drawn continuous. The arc runs from `start`
    // (radians) by `sweep` radians, clockwise when `direction` is -1.
    bool dashedSegment(QPointF a, QPointF b);
    bool dashedArc(double cx, double cy, double r, double start, double sweep, int direction, DashAlignment alignment);
    bool dashedPath(const std::vector<QPointF> &points, DashAlignment alignment);
    // The dashes from m_twipsPattern along a piece `length` long whose parts from..to in `reach` show, into m_dashes.
    bool placeDashes(double length, DashAlignment alignment, const std::vector<std::pair<double, double>> &reach);
    // A dash's ends on the canvas; a dot when they meet.
    void dashLine(QPointF a, QPointF b);
    // The pattern's texts that stand at `mark`, at `p` on the canvas (twips, y down) on a line whose direction
    // there is `direction` radians counter-clockwise from the x axis, as the picture shows it.
    void drawMarkTexts(const PatternMark &mark, QPointF p, double direction);
    // A text's glyphs, from their units through `toTwips` to twips (y up, before the shift), measured, and in
    // the drawing pass drawn.
    void drawGlyphs(const TextShapes &shapes, const QTransform &toTwips);
    void measureEllipse(double cx, double cy, double mx, double my, double ratio, double t0, double t1, bool mirrored);
    void ellipseInPixels(double cx, double cy, double mx, double my, double ratio, double t0, double t1,
                         bool mirrored);
    void updateTransform();
    // Hands the canvas the colour and the line weight of what follows, when it has not got them yet.
    void useColor()
    {
        if (m_color != m_canvasColor) {
            m_canvas.setForeColor(m_color);
            m_canvasColor = m_color;
        }
        useLineWeight();
    }
    void useLineWeight()
    {
        if (m_lineWeight != m_canvasLineWeight) {
            m_canvas.setLineWeight(m_lineWeight);
            m_canvasLineWeight = m_lineWeight;
        }
    }

    ConversionState &m_state;
    Canvas &m_canvas;
    double m_s = 0; // pixels per drawing unit; 0 until first used
    bool m_drawing;
    bool m_visible = true;
    // No colour at all, until setColor is first called: the canvas keeps the line colour.
    static constexpr Rgb Unset = 0xFFFFFFFF;
    Rgb m_color = Unset;
    Rgb m_canvasColor = Unset;
    int m_lineWeight = 0;       // pixels, 0: the draw width
    int m_canvasLineWeight = 0; // what the canvas took last
    std::vector<double> m_pattern;      // the linetype, the entity's drawing units; empty: continuous
    std::vector<double> m_twipsPattern; // the same in twips, as patternInTwips() last made it
    std::vector<Dash> m_dashes;         // reused buffers for the dashes of one piece
    std::vector<Dash> m_rangeDashes;
    std::vector<QPointF> m_piece; // one dash of a path, canvas twips
    SharedPatternTexts m_texts;         // what the pattern carries; null: nothing
    double m_textScale = 1;             // the pattern's own scale, for its texts
    std::vector<unsigned char> m_marked; // per element of the pattern: whether it carries a text
    std::vector<PatternMark> m_marks;   // where those elements end along one piece, and a reused buffer
    std::vector<PatternMark> m_rangeMarks;
    double m_twipsPerUnit = 0;          // the pattern's units to twips, as patternInTwips() last made it
    bool m_runOn = false; // bulgeSegment() runs the pattern on from one segment to the next
    double m_phase = 0;   // how far into the pattern (twips) the next segment starts, when running on
    QTransform m_block;
    QTransform m_entity;
    QTransform m_transform;
    bool m_identity = true;   // m_transform is the identity: each kind's arithmetic exactly as written
    bool m_similarity = true; // m_transform keeps circles circles
    double m_scale = 1;       // its scale factor, when a similarity
    double m_stretch = 1;     // the most it lengthens a unit vector, in any direction
    double m_rotation = 0;    // its turn, degrees, when a similarity
    bool m_mirrors = false;   // it turns the drawing over
    std::vector<QPointF> m_points; // the polyline being drawn, in canvas twips; kept, as a text hands on thousands
    std::vector<QPointF> m_strokePoints; // a glyph's stroke, canvas twips; apart, as a path's texts come amid its points
};
