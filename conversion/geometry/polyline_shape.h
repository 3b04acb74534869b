#pragma once

#include <QPointF>

#include <vector>

class DrawingMapping;

// One vertex of a lightweight or heavy polyline, drawing units.
struct PolylineVertex
{
    QPointF p;         // codes 10, 20
    double bulge = 0;  // code 42: tan(included angle / 4) of the segment to the next vertex; negative clockwise
    double startWidth = 0; // code 40: the segment's width at this vertex
    double endWidth = 0;   // code 41: its width at the next vertex
};

/// Draws a polyline through `vertices` (the closing segment too when `closed`), as a CAD program does:
/// segments straight or bulged; segments with a width that reaches a pixel are bands instead, filled, or
/// only outlined when not `filled`. A lone vertex is measured, not drawn. The mapping's linetype is laid on
/// each segment alone, or with `patternRunsOn` run on across the vertices from the first. Never fails
/// beyond what the mapping throws.
void DrawPolyline(DrawingMapping &map, const std::vector<PolylineVertex> &vertices, bool closed,
                  bool patternRunsOn = false, bool filled = true);
