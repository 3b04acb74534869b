#include "recording_canvas.h"

#include "conversion_error.h"

void RecordingCanvas::setDrawWidth(int pixels)
{
    CheckDrawWidth(pixels);
    record("drawWidth", {float(pixels)});
}

void RecordingCanvas::setWidth(float twips)
{
    CheckCanvasSize(twips, m_height);
    m_width = twips;
    record("width", {twips});
}

void RecordingCanvas::setHeight(float twips)
{
    CheckCanvasSize(m_width, twips);
    m_height = twips;
    record("height", {twips});
}

void RecordingCanvas::drawPolyline(const QPointF *points, qsizetype count)
{
    std::vector<float> args;
    for (qsizetype i = 0; i < count; ++i) {
        args.push_back(float(points[i].x()));
        args.push_back(float(points[i].y()));
    }
    record("polyline", std::move(args));
}

void RecordingCanvas::fillPath(const QPainterPath &path)
{
    const QRectF box = path.boundingRect();
    record("fill", {float(box.left()), float(box.top()), float(box.right()), float(box.bottom())});
}

QImage RecordingCanvas::image() const
{
    QImage picture(TwipsToPixels(m_width), TwipsToPixels(m_height), QImage::Format_RGB32);
    if (m_dotsPerMetre > 0) {
        picture.setDotsPerMeterX(m_dotsPerMetre);
        picture.setDotsPerMeterY(m_dotsPerMetre);
    }
    return picture;
}

std::vector<RecordingCanvas::Call> RecordingCanvas::drawing() const
{
    std::vector<Call> result;
    for (const Call &c : m_calls)
        if (c.op == QLatin1String("point") || c.op == QLatin1String("line") || c.op == QLatin1String("circle") ||
            c.op == QLatin1String("arc") || c.op == QLatin1String("polyline") || c.op == QLatin1String("fill"))
            result.push_back(c);
    return result;
}

std::ostream &operator<<(std::ostream &out, const RecordingCanvas::Call &call)
{
    out << call.op.toStdString() << '(';
    for (std::size_t i = 0; i < call.args.size(); ++i)
        out << (i ? ", " : "") << call.args[i];
    return out << ')';
}
