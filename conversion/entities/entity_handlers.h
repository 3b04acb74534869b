#pragma once

#include <string_view>

class EntityContext;

// Each handler is called right after its subclass marker was read. It takes
// its entity's group codes (a code line, then its value line) up to group code
// 0 of the next entity, or its own end code; measures in both passes and draws
// in the drawing pass. Failures propagate as ConversionError.
using EntityHandler = void (*)(EntityContext &);

/// POINT (AcDbPoint): one dot; stops at code 30, leaving its value.
void DoPoint(EntityContext &ctx);
/// LINE (AcDbLine): one segment; stops at code 31, leaving its value.
void DoLine(EntityContext &ctx);
/// LWPOLYLINE (AcDbPolyline): segments from vertex to vertex, arcs where a vertex has a bulge, and the
/// closing segment when flagged closed.
void DoPolyline(EntityContext &ctx);
/// CIRCLE and ARC (AcDbCircle): a circle, or an arc when it has start or end angles.
void DoCircle(EntityContext &ctx);
/// ELLIPSE (AcDbEllipse): dots between the start and end parameters; stops after the value of code 42.
/// Only the dots that can reach the canvas are computed, so that a huge ellipse costs no more than a large one.
void DoEllipse(EntityContext &ctx);

/// The handler for a subclass marker, or nullptr; case matters.
EntityHandler FindHandler(std::string_view marker);
