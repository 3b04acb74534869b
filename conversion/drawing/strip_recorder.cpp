#include "strip_recorder.h"

#include "conversion_error.h"

#include <QDir>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {
// Records are words; a run is its four coordinates, whose first is never this low, so these tag the rest.
constexpr qint32 ColourTag = std::numeric_limits<qint32>::min();
constexpr qint32 StrokeTag = ColourTag + 1;
// Records held in memory before they move to the file: 32 MiB.
constexpr std::size_t HeldWords = std::size_t(8) << 20;

ConversionError fileFailed(const QString &reason)
{
    return ConversionError(ConversionError::Kind::WriteFailed,
                           QStringLiteral("cannot keep the picture's strips in %1: %2").arg(QDir::tempPath(), reason));
}

// The pixels of a run that lie in the picture and in rows [top, end), set at their row less `top`.
// They are the pixels the raster canvas sets for the run, stepped the same way, so that a band holds
// exactly the rows of the whole picture; steps outside the band are skipped, not walked.
void drawRunInBand(const qint32 *r, int w, int h, int top, int end, uchar *bits, qsizetype stride, QRgb colour,
                   std::pair<int, int> *drawn)
{
    const int x0 = r[0], y0 = r[1], x1 = r[2], y1 = r[3];
    auto set = [&](int x, int y) {
        if (unsigned(x) < unsigned(w) && unsigned(y) < unsigned(h) && y >= top && y < end) {
            reinterpret_cast<QRgb *>(bits + qsizetype(y - top) * stride)[x] = colour;
            std::pair<int, int> &span = drawn[y - top];
            span.first = std::min(span.first, x);
            span.second = std::max(span.second, x);
        }
    };
    const int dx = x1 - x0, dy = y1 - y0;
    const int n = std::max(std::abs(dx), std::abs(dy));
    const qint64 Half = qint64(1) << 31;
    if (dy == 0) {
        if (y0 < top || y0 >= end || y0 < 0 || y0 >= h)
            return;
        const int from = std::max(std::min(x0, x1), 0), to = std::min(std::max(x0, x1), w - 1);
        QRgb *line = reinterpret_cast<QRgb *>(bits + qsizetype(y0 - top) * stride);
        if (from <= to) {
            std::fill(line + from, line + to + 1, colour);
            std::pair<int, int> &span = drawn[y0 - top];
            span.first = std::min(span.first, from);
            span.second = std::max(span.second, to);
        }
        return;
    }
    if (std::abs(dx) >= std::abs(dy)) {
        const int sx = dx < 0 ? -1 : 1;
        const qint64 inc = n ? (qint64(dy) << 32) / n : 0;
        const qint64 start = (qint64(y0) << 32) + Half;
        // The first step that may reach the band, a step early at most.
        qint64 i = inc > 0 ? ((qint64(top) << 32) - start) / inc - 1 : ((qint64(end) << 32) - start) / inc - 1;
        i = std::clamp<qint64>(i, 0, n);
        for (qint64 yf = start + i * inc; i <= n; ++i, yf += inc) {
            const int y = int(yf >> 32);
            if (inc > 0 ? y >= end : y < top)
                break;
            set(x0 + int(i) * sx, y);
        }
    } else {
        const int sy = dy < 0 ? -1 : 1;
        const qint64 inc = (qint64(dx) << 32) / n;
        const qint64 first = sy > 0 ? std::max(0, top - y0) : std::max(0, y0 - end + 1);
        const qint64 last = sy > 0 ? std::min(n, end - 1 - y0) : std::min(n, y0 - top);
        qint64 xf = (qint64(x0) << 32) + Half + first * inc;
        for (qint64 i = first; i <= last; ++i, xf += inc)
            set(int(xf >> 32), y0 + int(i) * sy);
    }
}
} // namespace

StripRecorder::StripRecorder(QSize pixels, int bandHeight, QRgb background)
    : m_size(pixels), m_bandHeight(std::max(1, bandHeight)), m_background(background | 0xFF000000u)
{
    m_bands.resize(std::size_t((qint64(m_size.height()) + m_bandHeight - 1) / m_bandHeight));
}

StripRecorder::~StripRecorder() = default;

StripRecorder::Band &StripRecorder::bandFor(int index)
{
    Band &band = m_bands[std::size_t(index)];
    if (band.colour != m_colour)
        appendColour(band);
    return band;
}

void StripRecorder::appendColour(Band &band)
{
    band.colour = m_colour;
    band.words.push_back(ColourTag);
    band.words.push_back(qint32(m_colour));
    m_heldWords += 2;
}

void StripRecorder::addRun(int x0, int y0, int x1, int y1)
{
    const int h = m_size.height();
    const int top = std::clamp(std::min(y0, y1), 0, h - 1), bottom = std::clamp(std::max(y0, y1), 0, h - 1);
    if (std::max(y0, y1) < 0 || std::min(y0, y1) >= h)
        return;
    for (int b = top / m_bandHeight, last = bottom / m_bandHeight; b <= last; ++b) {
        Band &band = bandFor(b);
        band.words.insert(band.words.end(), {qint32(x0), qint32(y0), qint32(x1), qint32(y1)});
        m_heldWords += 4;
    }
    spillWhenFull();
}

void StripRecorder::addStroke(const QPointF *points, qsizetype count, int width)
{
    if (count <= 0)
        return;
    double low = points[0].y(), high = low;
    for (qsizetype i = 1; i < count; ++i) {
        low = std::min(low, points[i].y());
        high = std::max(high, points[i].y());
    }
    const double reach = width / 2.0 + 2;
    const double h = m_size.height();
    if (!(high + reach >= 0 && low - reach < h))
        return;
    const int top = int(std::clamp(std::floor(low - reach), 0.0, h - 1));
    const int bottom = int(std::clamp(std::ceil(high + reach), 0.0, h - 1));
    for (int b = top / m_bandHeight, last = bottom / m_bandHeight; b <= last; ++b) {
        Band &band = bandFor(b);
        band.words.push_back(StrokeTag);
        band.words.push_back(width);
        band.words.push_back(qint32(count));
        const std::size_t at = band.words.size();
        band.words.resize(at + std::size_t(count) * 4);
        for (qsizetype i = 0; i < count; ++i) {
            const double xy[2] = {points[i].x(), points[i].y()};
            std::memcpy(&band.words[at + std::size_t(i) * 4], xy, sizeof xy);
        }
        m_heldWords += 3 + std::size_t(count) * 4;
    }
    spillWhenFull();
}

void StripRecorder::spillWhenFull()
{
    if (m_heldWords > HeldWords)
        spill();
}

void StripRecorder::spill()
{
    if (!m_file) {
        m_file = std::make_unique<QTemporaryFile>(QDir(QDir::tempPath()).filePath(QStringLiteral("vantorel-strips-XXXXXX")));
        if (!m_file->open())
            throw fileFailed(m_file->errorString());
        // Gone from the folder at once: nothing is left behind, however the run ends.
        QFile::remove(m_file->fileName());
        m_file->setAutoRemove(false);
    }
    for (Band &band : m_bands) {
        if (band.words.empty())
            continue;
        const qint64 bytes = qint64(band.words.size() * sizeof(qint32));
        if (m_file->write(reinterpret_cast<const char *>(band.words.data()), bytes) != bytes)
            throw fileFailed(m_file->errorString());
        band.spilled.push_back({m_fileWords, qint64(band.words.size())});
        m_fileWords += qint64(band.words.size());
        std::vector<qint32>().swap(band.words);
    }
    m_heldWords = 0;
}

void StripRecorder::replay(const qint32 *words, std::size_t count, int top, int end, QRgb &colour,
                           std::unique_ptr<QPainter> &painter)
{
    QImage &strip = m_strip;
    uchar *const bits = strip.bits();
    const qsizetype stride = strip.bytesPerLine();
    const int w = m_size.width(), h = m_size.height();
    std::vector<QPointF> points;
    for (std::size_t i = 0; i < count;) {
        if (words[i] == ColourTag) {
            colour = QRgb(words[i + 1]);
            if (painter) {
                QPen pen = painter->pen();
                pen.setColor(QColor::fromRgb(colour));
                painter->setPen(pen);
            }
            i += 2;
        } else if (words[i] == StrokeTag) {
            const int width = words[i + 1];
            const std::size_t n = std::size_t(words[i + 2]);
            points.resize(n);
            for (std::size_t k = 0; k < n; ++k) {
                double xy[2];
                std::memcpy(xy, &words[i + 3 + 4 * k], sizeof xy);
                points[k] = QPointF(xy[0], xy[1]);
            }
            i += 3 + 4 * n;
            if (!painter) {
                painter = std::make_unique<QPainter>(&strip);
                painter->setRenderHint(QPainter::Antialiasing, false);
                painter->setCompositionMode(QPainter::CompositionMode_Source);
                painter->translate(0, -top);
                painter->setBrush(Qt::NoBrush);
            }
            if (painter->pen().width() != width || painter->pen().color().rgb() != colour)
                painter->setPen(QPen(QColor::fromRgb(colour), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            if (n == 1)
                painter->drawPoint(points[0]);
            else
                painter->drawPolyline(points.data(), int(n));
            // What the pen may have reached, widely enough.
            QRectF reached(points[0], QSizeF());
            for (const QPointF &p : points)
                reached |= QRectF(p, QSizeF());
            const double reach = width / 2.0 + 2;
            const int left = int(std::clamp(std::floor(reached.left() - reach), 0.0, double(w - 1)));
            const int right = int(std::clamp(std::ceil(reached.right() + reach), 0.0, double(w - 1)));
            const int first = int(std::clamp(std::floor(reached.top() - reach), double(top), double(end - 1)));
            // The pen may reach the strip's rows below the picture's bottom too, which must be put back.
            const int last = int(std::clamp(std::ceil(reached.bottom() + reach), double(top), double(top + m_bandHeight - 1)));
            for (int y = first; y <= last; ++y) {
                std::pair<int, int> &span = m_drawn[std::size_t(y - top)];
                span.first = std::min(span.first, left);
                span.second = std::max(span.second, right);
            }
        } else {
            drawRunInBand(words + i, w, h, top, end, bits, stride, colour, m_drawn.data());
            i += 4;
        }
    }
}

const QImage &StripRecorder::drawBand(int index)
{
    const int top = index * m_bandHeight;
    const int end = std::min(m_size.height(), top + m_bandHeight);
    constexpr std::pair<int, int> None{std::numeric_limits<int>::max(), -1};
    if (m_strip.isNull()) {
        m_strip = QImage(m_size.width(), m_bandHeight, QImage::Format_RGB32);
        m_strip.fill(m_background);
        m_drawn.assign(std::size_t(m_bandHeight), None);
    }
    for (std::size_t y = 0; y < m_drawn.size(); ++y) {
        const auto [first, second] = m_drawn[y];
        if (first <= second) {
            QRgb *line = reinterpret_cast<QRgb *>(m_strip.scanLine(int(y)));
            std::fill(line + first, line + second + 1, m_background);
        }
        m_drawn[y] = None;
    }
    Band &band = m_bands[std::size_t(index)];
    QRgb colour = m_colour;
    std::unique_ptr<QPainter> painter;
    std::vector<qint32> read;
    for (const Chunk &chunk : band.spilled) {
        read.resize(std::size_t(chunk.words));
        const qint64 bytes = chunk.words * qint64(sizeof(qint32));
        if (!m_file->seek(chunk.offset * qint64(sizeof(qint32))) ||
            m_file->read(reinterpret_cast<char *>(read.data()), bytes) != bytes)
            throw fileFailed(m_file->errorString());
        replay(read.data(), read.size(), top, end, colour, painter);
    }
    replay(band.words.data(), band.words.size(), top, end, colour, painter);
    return m_strip;
}

QImage RecordedRows::rows(int top, int count)
{
    const QImage &strip = m_recorder.drawBand(top / m_recorder.bandHeight());
    return QImage(strip.constBits(), strip.width(), count, strip.bytesPerLine(), QImage::Format_RGB32);
}
