#include "entity_context.h"
#include "entity_handlers.h"

#include <QPolygonF>

#include <vector>

void DoMesh(EntityContext &ctx)
{
    // The codes come in blocks: 92 and the vertices (10, 20), 93 and the face list (90s), 94 and the edge
    // list (90s), then creases and overrides, whose 90s and 92s mean other things.
    enum class Block { Head, Vertices, Faces, Rest } block = Block::Head;
    std::vector<QPointF> vertices;
    std::vector<qint64> faces; // each face: its corner count, then the corners' vertex numbers
    qint64 faceItems = 0;      // code 93: how many 90s the face list has
    for (DxfPair pair; ctx.next(pair);) {
        switch (pair.code) {
        case 92:
            if (block == Block::Head)
                block = Block::Vertices;
            else
                block = Block::Rest;
            break;
        case 10:
            if (block == Block::Vertices)
                vertices.emplace_back(pair.number(), 0);
            break;
        case 20:
            if (block == Block::Vertices && !vertices.empty())
                vertices.back().setY(pair.number());
            break;
        case 93:
            block = Block::Faces;
            faceItems = pair.integer();
            break;
        case 90:
            if (block == Block::Faces && qint64(faces.size()) < faceItems)
                faces.push_back(pair.integer());
            break;
        case 94:
        case 95: block = Block::Rest; break;
        default:
            if (block == Block::Head) // later blocks carry the faces' own colours and the like
                ctx.common(pair);
            break;
        }
    }
    QPolygonF face;
    for (std::size_t i = 0; i < faces.size();) {
        const qint64 corners = faces[i++];
        if (corners < 2 || corners > qint64(faces.size() - i))
            break; // a list that runs out or makes no sense ends here
        face.clear();
        for (qint64 k = 0; k < corners; ++k) {
            const qint64 index = faces[i + std::size_t(k)];
            if (index < 0 || index >= qint64(vertices.size()))
                break;
            face << vertices[std::size_t(index)];
        }
        i += std::size_t(corners);
        if (face.size() == corners)
            ctx.map.polyline(face.constData(), face.size(), true);
    }
}
