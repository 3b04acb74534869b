#pragma once

#include <string_view>

class EntityContext;

// Each handler is called right after its entity's type name (group 0) was
// read. It takes its entity's group codes up to the next group code 0, whose
// value it leaves for the driver, and hands what it read to the mapping, which
// measures it in the first pass and draws it in the second. Failures
// propagate as ConversionError.
using EntityHandler = void (*)(EntityContext &);

/// POINT: one dot.
void DoPoint(EntityContext &ctx);
/// LINE: one segment.
void DoLine(EntityContext &ctx);
/// LWPOLYLINE: segments from vertex to vertex, arcs where a vertex has a bulge, the closing segment when
/// flagged closed; filled bands where it has a width.
void DoPolyline(EntityContext &ctx);
/// POLYLINE with its VERTEX entities up to SEQEND: a 2D or 3D polyline, or a mesh's edges.
void DoHeavyPolyline(EntityContext &ctx);
/// CIRCLE and ARC: a circle, or an arc when it has start or end angles.
void DoCircle(EntityContext &ctx);
/// ELLIPSE: dots between the start and end parameters.
void DoEllipse(EntityContext &ctx);
/// XLINE: a line without ends, cut to the picture.
void DoXLine(EntityContext &ctx);
/// RAY: a line from a point on, cut to the picture.
void DoRay(EntityContext &ctx);
/// SOLID and TRACE: a filled triangle or quadrilateral.
void DoSolid(EntityContext &ctx);
/// 3DFACE: its visible edges.
void Do3DFace(EntityContext &ctx);
/// MESH: the edges of its faces at the control level; the smoothed levels a CAD program derives are not drawn.
void DoMesh(EntityContext &ctx);
/// IMAGE: the image's frame, its clipping boundary when clipped, as CAD shows it around the image and in
/// its place when the image file is not at hand. The picture itself is a file that the drawing only names.
void DoImage(EntityContext &ctx);
/// SPLINE: the curve, within a quarter pixel.
void DoSpline(EntityContext &ctx);
/// HATCH: the area inside its boundary loops, filled solid or with its pattern's lines; not the boundary.
void DoHatch(EntityContext &ctx);

/// INSERT: the block it names, placed, scaled, turned and arrayed; then its ATTRIB entities up to SEQEND.
void DoInsert(EntityContext &ctx);
/// DIMENSION, ARC_DIMENSION and LARGE_RADIAL_DIMENSION: drawn through the block it names.
void DoDimension(EntityContext &ctx);
/// ACAD_TABLE: drawn through the block it names, moved to its insertion point.
void DoTable(EntityContext &ctx);
/// LEADER: its vertices, and an arrowhead at the first unless switched off.
void DoLeader(EntityContext &ctx);
/// MULTILEADER: its leader lines with their arrowheads, and its text content as MTEXT is drawn.
void DoMultiLeader(EntityContext &ctx);
/// MLINE: one line per element, offset from the vertices along their miters.
void DoMLine(EntityContext &ctx);

/// TEXT: one line of text in its style, aligned, turned and mirrored as its codes say.
void DoText(EntityContext &ctx);
/// ATTRIB: an attribute's value, drawn as TEXT is, unless its flags hide it.
void DoAttribute(EntityContext &ctx);
/// ATTDEF: its tag, drawn as TEXT is, where it stands outside a block; nothing inside one.
void DoAttributeDefinition(EntityContext &ctx);
/// MTEXT: paragraphs with inline formatting, wrapped to the reference width and placed by the attachment.
void DoMText(EntityContext &ctx);

/// VIEWPORT: on a layout's sheet, gathered in the measuring pass for the driver to draw model space through,
/// and its frame drawn; elsewhere counted as a kind not drawn.
void DoViewport(EntityContext &ctx);

/// The handler for an entity type name, or nullptr; case matters.
EntityHandler FindHandler(std::string_view type);
