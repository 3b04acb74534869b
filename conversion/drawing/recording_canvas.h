#pragma once

#include "canvas.h"

#include <QString>

#include <ostream>
#include <vector>

// A canvas that draws nothing and logs every call with its single-precision
// arguments, so that tests can assert on exact coordinates.
class RecordingCanvas final : public Canvas
{
public:
    struct Call
    {
        QString op; // "point", "line", "circle", "arc", "polyline", "fill", "clear", "back", "fore", "drawWidth", "lineWeight",
                    // "width", "height"
        std::vector<float> args;
        bool operator==(const Call &other) const = default;
    };

    void clear() override { record("clear", {}); }
    void setBackColor(Rgb color) override { record("back", {float(color)}); }
    void setForeColor(Rgb color) override { record("fore", {float(color)}); }
    void setDrawWidth(int pixels) override;
    void setLineWeight(int pixels) override { record("lineWeight", {float(pixels)}); }
    float width() const override { return m_width; }
    float height() const override { return m_height; }
    void setWidth(float twips) override;
    void setHeight(float twips) override;
    void plotPoint(float x, float y) override { record("point", {x, y}); }
    void drawLine(float x1, float y1, float x2, float y2) override { record("line", {x1, y1, x2, y2}); }
    void drawCircle(float x, float y, float r) override { record("circle", {x, y, r}); }
    void drawArc(float x, float y, float r, float start, float end) override
    {
        record("arc", {x, y, r, start, end});
    }
    /// Logged as "polyline" with x, y of every point.
    void drawPolyline(const QPointF *points, qsizetype count) override;
    /// Logged as "fill" with the path's bounding box: left, top, right, bottom.
    void fillPath(const QPainterPath &path) override;
    QImage image() const override;
    /// Kept, not logged: image() records it.
    void setResolution(int dotsPerMetre) override { m_dotsPerMetre = dotsPerMetre; }
    int resolution() const { return m_dotsPerMetre; }

    /// Every call so far, in order.
    const std::vector<Call> &calls() const { return m_calls; }
    /// Only the drawing calls (point, line, circle, arc, polyline, fill), in order.
    std::vector<Call> drawing() const;
    void forget() { m_calls.clear(); }

private:
    void record(const char *op, std::vector<float> args) { m_calls.push_back({QString::fromLatin1(op), std::move(args)}); }

    float m_width = ViewportWidth;
    float m_height = ViewportHeight;
    int m_dotsPerMetre = 0;
    std::vector<Call> m_calls;
};

/// Prints a call as op(a, b, ...) so that test failures read well.
std::ostream &operator<<(std::ostream &out, const RecordingCanvas::Call &call);
