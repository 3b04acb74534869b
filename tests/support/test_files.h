#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <vector>

// A folder for one test's files, removed when the test ends.
class TestFolder
{
public:
    TestFolder();
    /// Writes `content` to `name` inside the folder and returns its path.
    QString write(const QString &name, const QByteArray &content) const;
    /// The path of `name` inside the folder (the file need not exist).
    QString path(const QString &name) const;

private:
    QTemporaryDir m_dir;
};

/// A DXF file of just an ENTITIES section holding `entities` (group-code and value lines).
QByteArray EntitiesDxf(const QByteArray &entities);

// A BMP file read back by hand, so that tests check the format as written.
struct BmpPicture
{
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int compression = -1;
    std::vector<std::uint32_t> pixels; // 0x00RRGGBB, top row first

    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    /// How many pixels hold `rgb` (0x00RRGGBB).
    std::size_t count(std::uint32_t rgb) const;
};

/// Reads an uncompressed 24- or 32-bit BMP; returns a picture of width 0 when the file is no such BMP.
BmpPicture ReadBmp(const QString &path);

/// The folder of real-world drawings beside the repository, or an empty text when it is absent.
QString CorpusFolder();
