#include "entity_context.h"
#include "entity_handlers.h"
#include "mtext_entity.h"
#include "text_layout.h"
#include "text_limits.h"
#include "text_resources.h"

#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <vector>

namespace {
constexpr double DefaultArrowSize = 2.5; // drawing units, when the dimension style names none

// A closed, filled arrowhead with its tip at `tip`, pointing away from `from`.
void drawArrow(DrawingMapping &map, QPointF tip, QPointF from, double size)
{
    const QPointF d = tip - from;
    const double length = std::hypot(d.x(), d.y());
    if (!(length > 0) || !(size > 0))
        return;
    const QPointF along = d / length * size, across = QPointF(-d.y(), d.x()) / length * (size / 6);
    QPolygonF head;
    head << tip << tip - along + across << tip - along - across;
    QPainterPath path;
    path.addPolygon(head);
    path.closeSubpath();
    map.fill(path);
    map.polyline(head.constData(), head.size(), true);
}
} // namespace

void DoLeader(EntityContext &ctx)
{
    std::vector<QPointF> vertices; // codes 10, 20, drawing units
    bool arrow = true;             // code 71: 0 for none
    QByteArray style;              // code 3: the dimension style
    for (DxfPair pair; ctx.next(pair);) {
        switch (pair.code) {
        case 10: vertices.emplace_back(pair.number(), 0); break;
        case 20:
            if (!vertices.empty())
                vertices.back().setY(pair.number());
            break;
        case 71: arrow = pair.integer() != 0; break;
        case 3: style = QByteArray(pair.value.data(), qsizetype(pair.value.size())).toUpper(); break;
        default: ctx.common(pair); break;
        }
    }
    ctx.map.polyline(vertices);
    if (arrow && vertices.size() >= 2)
        drawArrow(ctx.map, vertices[0], vertices[1], ctx.state.Definitions.arrowSizes.value(style, DefaultArrowSize));
}

namespace {
// The text content of a MULTILEADER, from its context data outside the leaders: an MTEXT in all but name.
struct LeaderText
{
    bool present = false;  // code 290: the content is text, not a block
    double scale = 1;      // code 40: the content scale, which the reference width is given before
    double width = 0;      // code 43: the reference width, unscaled
    QByteArray styleHandle; // code 340: the STYLE record's handle

    // Takes a code of the context data outside the leaders; false for one it has no use for.
    bool take(const DxfPair &pair, MTextEntity &text)
    {
        switch (pair.code) {
        case 290: present = pair.integer() != 0; return true;
        case 304: text.value.assign(pair.value.substr(0, MaxTextBytes)); return true;
        case 40: scale = pair.number(); return true;
        case 41: text.height = pair.number(); return true; // already scaled
        case 43: width = pair.number(); return true;
        case 45: text.lineSpacing = pair.number(); return true;
        case 171: text.attachment = pair.integer(); return true;
        case 12: text.insertion.setX(pair.number()); return true;
        case 22: text.insertion.setY(pair.number()); return true;
        case 13: text.direction = QPointF(pair.number(), text.direction.value_or(QPointF()).y()); return true;
        case 23: text.direction = QPointF(text.direction.value_or(QPointF()).x(), pair.number()); return true;
        case 340: styleHandle = QByteArray(pair.value.data(), qsizetype(pair.value.size())).toUpper(); return true;
        default: return false;
        }
    }
};
} // namespace

void DoMultiLeader(EntityContext &ctx)
{
    // Each leader line's vertices lie between "304 LEADER_LINE{" and "305 }"; the leader's landing point
    // (code 10 of its "302 LEADER{" part) ends each of its lines. The text content is in the context data
    // ("300 CONTEXT_DATA{" to "301 }") outside the leaders.
    MTextEntity text(ctx.state.TextDecoder);
    LeaderText content;
    bool inContext = false;
    std::vector<std::vector<QPointF>> lines;
    std::vector<QPointF> current;
    QPointF landing;
    bool haveLanding = false, inLeader = false, inLine = false;
    std::size_t leaderFirstLine = 0;
    double arrowSize = DefaultArrowSize; // code 42 of the context data
    auto finishLeader = [&] {
        if (haveLanding)
            for (std::size_t i = leaderFirstLine; i < lines.size(); ++i)
                lines[i].push_back(landing);
        inLeader = haveLanding = false;
    };
    for (DxfPair pair; ctx.next(pair);) {
        if (pair.code == 300 && pair.value.substr(0, 13) == "CONTEXT_DATA{") {
            inContext = true;
        } else if (pair.code == 301 && inContext && !inLeader) {
            inContext = false;
        } else if (inContext && !inLeader && content.take(pair, text)) {
            // the text content's
        } else if (pair.code == 302 && pair.value.substr(0, 7) == "LEADER{") {
            inLeader = true;
            leaderFirstLine = lines.size();
        } else if (pair.code == 304 && pair.value.substr(0, 12) == "LEADER_LINE{") {
            inLine = true;
            current.clear();
        } else if (pair.code == 305 && inLine) {
            inLine = false;
            lines.push_back(current);
        } else if (pair.code == 303 && inLeader) {
            finishLeader();
        } else if (pair.code == 10 && inLine) {
            current.emplace_back(pair.number(), 0);
        } else if (pair.code == 10 && inLeader) {
            landing = QPointF(pair.number(), 0);
            haveLanding = true;
        } else if (pair.code == 20 && inLine && !current.empty()) {
            current.back().setY(pair.number());
        } else if (pair.code == 20 && inLeader && !inLine) {
            landing.setY(pair.number());
        } else if (pair.code == 42 && !inLeader) {
            arrowSize = pair.number();
        } else if (!inLine && !inLeader) {
            ctx.common(pair);
        }
    }
    for (const std::vector<QPointF> &line : lines) {
        ctx.map.polyline(line);
        if (line.size() >= 2)
            drawArrow(ctx.map, line[0], line[1], arrowSize);
    }
    if (!content.present || text.value.empty() || !ctx.map.visible())
        return;
    text.referenceWidth = content.width * (content.scale > 0 ? content.scale : 1);
    const QByteArray style = ctx.state.Definitions.textStyleHandles.value(content.styleHandle);
    const std::string_view styleName(style.constData(), std::size_t(style.size()));
    ctx.drawText(LayoutMText(text, TextStyleNamed(ctx.state, styleName), TextFonts(ctx.state)));
}

void DoMLine(EntityContext &ctx)
{
    // Each vertex (11) carries its miter direction (13) and, per element, parameters (41) whose first is
    // the element's distance from the vertex along the miter.
    struct Vertex
    {
        QPointF p, miter;
        std::vector<double> offsets;
    };
    std::vector<Vertex> vertices;
    int flags = 0;  // code 71: bit 2 closed
    int params = 0; // parameters left to read for the current element
    bool first = false;
    for (DxfPair pair; ctx.next(pair);) {
        switch (pair.code) {
        case 71: flags = pair.integer(); break;
        case 11: vertices.push_back({{pair.number(), 0}, {}, {}}); break;
        case 21: if (!vertices.empty()) vertices.back().p.setY(pair.number()); break;
        case 13: if (!vertices.empty()) vertices.back().miter.setX(pair.number()); break;
        case 23: if (!vertices.empty()) vertices.back().miter.setY(pair.number()); break;
        case 74: params = pair.integer(); first = true; break;
        case 41:
            if (!vertices.empty() && params > 0) {
                if (first)
                    vertices.back().offsets.push_back(pair.number());
                first = false;
                --params;
            }
            break;
        default: ctx.common(pair); break;
        }
    }
    if (vertices.empty())
        return;
    std::size_t elements = vertices.front().offsets.size();
    for (const Vertex &v : vertices)
        elements = std::min(elements, v.offsets.size());
    std::vector<QPointF> line;
    for (std::size_t e = 0; e < elements; ++e) {
        line.clear();
        for (const Vertex &v : vertices)
            line.push_back(v.p + v.miter * v.offsets[e]);
        ctx.map.polyline(line, flags & 2);
    }
}
