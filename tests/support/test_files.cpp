/*
 * Helpers the tests share: files in a temporary folder, a DXF of one ENTITIES section, a BMP
 * reader that checks the header and returns pixels as 0x00RRGGBB top row first, and the corpus
 * location.
 */
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

TestFolder::TestFolder() = default;

QString TestFolder::path(const QString &name) const { return m_dir.filePath(name); }

QString TestFolder::write(const QString &name, const QByteArray &content) const
{
    const QString p = path(name);
    QFile f(p);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
    return p;
}

QByteArray EntitiesDxf(const QByteArray &entities)
{
    return "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

std::size_t BmpPicture::count(std::uint32_t rgb) const { return std::size_t(std::count(pixels.begin(), pixels.end(), rgb)); }

namespace {
// Little-endian: the last byte goes in first and ends highest, so bytes 36 00 00 00 give 54.
std::uint32_t le(const QByteArray &b, int at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | std::uint8_t(b[at + i]);
    return v;
}
} // namespace

BmpPicture ReadBmp(const QString &path)
{
    BmpPicture pic;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return pic;
    const QByteArray b = f.readAll();
    // 54 bytes are the 14-byte file header plus the 40-byte info header whose fields are read
    // below.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M')
        return pic;
    const std::uint32_t offset = le(b, 10, 4);
    const int w = int(le(b, 18, 4));
    const int rawH = int(le(b, 22, 4));
    pic.bitsPerPixel = int(le(b, 28, 2));
    pic.compression = int(le(b, 30, 4));
    if (pic.compression != 0 || (pic.bitsPerPixel != 24 && pic.bitsPerPixel != 32) || w <= 0 || rawH == 0)
        return pic;
    // A negative height marks rows stored top first.
    const bool bottomUp = rawH > 0;
    const int h = bottomUp ? rawH : -rawH;
    const int bytes = pic.bitsPerPixel / 8;
    // Rows pad to four bytes: 3 pixels of 24 bits take 9 bytes, padded to 12.
    const qsizetype stride = (qsizetype(w) * bytes + 3) / 4 * 4;
    if (b.size() < qsizetype(offset) + stride * h)
        return pic;
    pic.pixels.resize(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        const qsizetype row = qsizetype(offset) + stride * (bottomUp ? h - 1 - y : y);
        // Stored pixels are blue, green, red, so three bytes read little-endian give 0x00RRGGBB; a
        // 32-bit pixel's fourth byte is skipped.
        for (int x = 0; x < w; ++x)
            pic.pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] = le(b, int(row + qsizetype(x) * bytes), 3);
    }
    // Width stays 0 until here, which is how a failed read shows.
    pic.width = w;
    pic.height = h;
    return pic;
}

QString CorpusFolder()
{
    // The corpus lies beside the repository, not in it.
    const QString candidate = QDir(QStringLiteral(VANTOREL_SOURCE_DIR)).filePath(QStringLiteral("../shared/corpus/files"));
    // cleanPath folds away the ".." step.
    return QFileInfo(candidate).isDir() ? QDir::cleanPath(candidate) : QString();
}
