#pragma once

#include "extrusion.h"
#include "spline_curve.h"

#include <QPointF>

#include <memory>
#include <variant>
#include <vector>

// A HATCH entity's own data, in its own coordinates (drawing units in the
// plane of its extrusion). Arc and ellipse edges of a clockwise edge write
// their angles measured clockwise, as 360 minus the angle.

struct HatchLineEdge
{
    QPointF start; // codes 10/20
    QPointF end;   // codes 11/21
};

struct HatchArcEdge
{
    QPointF centre;               // codes 10/20
    double radius = 0;            // code 40
    double startAngle = 0;        // code 50, degrees
    double endAngle = 360;        // code 51, degrees
    bool counterClockwise = true; // code 73
};

struct HatchEllipseEdge
{
    QPointF centre;               // codes 10/20
    QPointF majorAxis;            // codes 11/21: the end of the major axis, from the centre
    double ratio = 1;             // code 40: minor axis over major axis
    double startAngle = 0;        // code 50, degrees from the major axis (an angle, not a parameter)
    double endAngle = 360;        // code 51, degrees
    bool counterClockwise = true; // code 73
};

struct HatchSplineEdge
{
    std::unique_ptr<SplineCurve> curve; // codes 94, 74, 40, 10/20, 42, 11/21, 12/22, 13/23; held apart, being large
};

using HatchEdge = std::variant<HatchLineEdge, HatchArcEdge, HatchEllipseEdge, HatchSplineEdge>;

struct HatchVertex
{
    QPointF point;    // codes 10/20
    double bulge = 0; // code 42: tan(included angle / 4) of the arc to the next vertex; negative clockwise
};

// One boundary loop: a polyline, or a chain of edges.
struct HatchPath
{
    enum Flag { External = 1, Polyline = 2, Outermost = 16 };

    int flags = 0;                     // code 92
    std::vector<HatchVertex> vertices; // a polyline path
    std::vector<HatchEdge> edges;      // an edge path
};

// A family of parallel lines, each `offset` on from the one before. The pattern's scale and angle are
// already applied to these values.
struct HatchPatternLine
{
    double angle = 0;           // code 53, degrees
    QPointF base;               // codes 43/44: a point of the first line, where its dashes start
    QPointF offset;             // codes 45/46: from one line to the next
    std::vector<double> dashes; // code 49, drawing units: above 0 a dash, below 0 a gap, 0 a dot; none: unbroken
};

// The whole hatch: its boundary paths and what fills them.
struct HatchShape
{
    enum Style { Normal = 0, Outer = 1, Ignore = 2 };

    /// True for a solid fill, and for a gradient, which is drawn solid.
    bool fillsSolid() const { return solid || gradient; }

    bool solid = false;                         // code 70
    int style = Normal;                         // code 75
    bool gradient = false;                      // code 450
    std::vector<HatchPath> paths;               // codes 91, 92 and what follows each 92
    std::vector<HatchPatternLine> patternLines; // codes 78, 53 and what follows each 53
    double elevation = 0;                       // code 30 of the elevation point
    Extrusion extrusion;                        // codes 210, 220, 230
};
