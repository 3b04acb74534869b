/*
 * Writes a picture that arrives band by band through PictureRows to a QIODevice as BMP, PNG, TIFF
 * or PPM, so the whole picture never needs to sit in memory. EncodePicture picks a writer by
 * format. Each writer checks the format's limits with PictureFormatRefusal, writes a header, then
 * pulls bands through forEachBand and packs every 32-bit row to the chosen depth with packRow.
 * packRow finds palette entries through PicturePalette::indexOf, and the packed rows go out in
 * blocks of about 1 MiB. PNG and TIFF go through libpng and libtiff, whose callbacks keep the
 * first failure text, and a TIFF for an unseekable device is built in a temporary file and then
 * copied. Each writer returns an empty text on success or the reason it failed.
 */
#include "picture_stream.h"

#include "aci_palette.h"
#include "raster_canvas.h"

#include <QFileDevice>
#include <QTemporaryFile>

#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstring>
#include <limits>
#include <vector>

namespace {
constexpr qint64 BmpFileLimit = 0xFFFFFFFFll; // its size field has 32 bits
// Side limit for formats that are made whole in memory; WebP and JPEG get their own side limits in
// PictureFormatRefusal.
constexpr qint64 WholePictureSide = 30000;
// Pixel-count limit for the same in-memory formats, so a picture within 30000 on both sides can
// still be refused, e.g. 20000 x 25000 = 500 million.
constexpr qint64 WholePicturePixels = 400'000'000;
// Rows are handed to the file about this many bytes at a time.
constexpr qsizetype WriteBlock = qsizetype(1) << 20;

// Forces alpha to 0xFF, so colours compare equal whatever alpha the drawing left in a pixel.
QRgb opaque(QRgb c) { return c | 0xFF000000u; }

// Mono1 is the only remaining case, hence the final 1.
int bitsPerPixel(PixelDepth depth) { return depth == PixelDepth::Rgb24 ? 24 : depth == PixelDepth::Indexed8 ? 8 : 1; }

// Bytes of a row of `width` pixels, packed, before any padding the format adds.
qint64 packedRowBytes(PixelDepth depth, qint64 width) { return (width * bitsPerPixel(depth) + 7) / 8; }

// Case-insensitive, so "PNG", "Png" and "png" all choose the same writer.
bool isFormat(const QByteArray &format, const char *name) { return format.compare(name, Qt::CaseInsensitive) == 0; }
bool isTiff(const QByteArray &format) { return isFormat(format, "tif") || isFormat(format, "tiff"); }

// One row of opaque 32-bit pixels packed at `depth`: colour bytes red first, or blue first with `bgr`;
// palette entries a byte each, or a bit each from the highest bit of each byte. Only the pixels of
// `drawn` are read; all others are `background`.
void packRow(const QRgb *in, qsizetype width, uchar *out, const PictureEncoding &encoding, bool bgr,
             std::pair<int, int> drawn, QRgb background)
{
    // Clamps the drawn span to the row: {-3, 500} on a width of 100 gives 0..99, and an empty span
    // such as {5, 4} leaves from > to, so every loop below skips and the row is all background.
    const qsizetype from = std::max<qsizetype>(drawn.first, 0), to = std::min<qsizetype>(drawn.second, width - 1);
    switch (encoding.depth) {
    case PixelDepth::Rgb24: {
        // The background pixel in the byte order the caller asked for, copied into every pixel
        // outside the drawn span.
        const uchar b[3] = {uchar(bgr ? qBlue(background) : qRed(background)), uchar(qGreen(background)),
                            uchar(bgr ? qRed(background) : qBlue(background))};
        auto fillBackground = [&](qsizetype x0, qsizetype x1) {
            for (qsizetype x = x0; x < x1; ++x)
                std::memcpy(out + 3 * x, b, 3);
        };
        // Left of the span; min keeps the fill inside the row when from lies past the end.
        fillBackground(0, std::min(from, width));
        // Right of the span; with an empty span, to + 1 may lie before from, so both fills
        // together can cover the whole row.
        fillBackground(std::max(to + 1, qsizetype(0)), width);
        uchar *p = out + 3 * from;
        qsizetype x = from;
        if (bgr) {
            if constexpr (std::endian::native == std::endian::little) {
                // A pixel's four bytes in memory are blue, green, red and an unused one, which the next
                // pixel's bytes overwrite; the last pixel goes byte by byte.
                for (; x < to; ++x, p += 3)
                    std::memcpy(p, in + x, 4);
            }
            // Finishes the pixels the fast loop left, at least the last one. With from 0 and to 2,
            // memcpy writes bytes 0..3 and 3..6, and this loop writes bytes 6..8, so nothing past
            // the row's last byte is touched. On big-endian hosts every pixel goes through here.
            for (; x <= to; ++x, p += 3) {
                p[0] = uchar(qBlue(in[x]));
                p[1] = uchar(qGreen(in[x]));
                p[2] = uchar(qRed(in[x]));
            }
        } else {
            for (; x <= to; ++x, p += 3) {
                p[0] = uchar(qRed(in[x]));
                p[1] = uchar(qGreen(in[x]));
                p[2] = uchar(qBlue(in[x]));
            }
        }
        return;
    }
    case PixelDepth::Indexed8: {
        // The whole row starts as the background's entry; only the drawn span is overwritten
        // below.
        std::memset(out, encoding.palette.indexOf(background), std::size_t(width));
        QRgb last = opaque(background);
        // Looking up once per change of colour avoids a hash lookup per pixel.
        int index = encoding.palette.indexOf(last);
        for (qsizetype x = from; x <= to; ++x) {
            if (opaque(in[x]) != last) { // drawings hold long runs of one colour
                last = opaque(in[x]);
                index = encoding.palette.indexOf(last);
            }
            out[x] = uchar(index);
        }
        return;
    }
    case PixelDepth::Mono1: {
        // A bit is 0 for pixels equal to palette entry 0 and 1 otherwise; value(0) gives 0 when
        // the palette is empty.
        const QRgb none = encoding.palette.colours().value(0);
        // Background bytes are all ones unless the background is entry 0; the partial last byte is
        // rewritten below when the span reaches it.
        std::memset(out, opaque(background) != none ? 0xFF : 0, std::size_t((width + 7) / 8));
        if (from > to)
            return;
        // Eight pixels a byte, without a branch; pixels outside the drawn span are the background in
        // `in` too, so whole bytes are read.
        const qsizetype lastByte = to >> 3;
        // Bytes before from >> 3 keep the memset background, and so do bytes after to >> 3.
        for (qsizetype k = from >> 3; k <= lastByte; ++k) {
            // The last byte of a row may be partial: with a width of 10, byte 1 has n = 2, and its
            // low six bits stay 0.
            const qsizetype x0 = k * 8, n = std::min<qsizetype>(8, width - x0);
            uint byte = 0;
            if (n == 8) {
                for (int j = 0; j < 8; ++j)
                    byte |= uint((in[x0 + j] | 0xFF000000u) != none) << (7 - j);
            } else {
                for (qsizetype j = 0; j < n; ++j)
                    byte |= uint((in[x0 + j] | 0xFF000000u) != none) << (7 - j);
            }
            out[k] = uchar(byte);
        }
        return;
    }
    }
}

// Little-endian, the order BMP headers use: 0x1234 becomes 34 12.
void putLe16(uchar *at, quint32 value)
{
    at[0] = uchar(value & 0xFF);
    at[1] = uchar((value >> 8) & 0xFF);
}

// Lowest byte first: 0x12345678 becomes 78 56 34 12.
void putLe32(uchar *at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = uchar((value >> (8 * i)) & 0xFF);
}

// Hands the bands of `rows` to `take(band, top, count)`, from the top or, with `bottomUp`, from the bottom;
// every band starts at a whole number of band heights.
template <typename Take>
void forEachBand(PictureRows &rows, bool bottomUp, Take take)
{
    const int height = rows.size().height();
    const int band = std::max(1, rows.bandHeight());
    // Rounds up. A height of 10 with a band of 4 gives 3 bands; from the bottom their tops are 8,
    // 4 and 0 with counts 2, 4 and 4. A height of 0 gives no bands and no call.
    const int bands = int((qint64(height) + band - 1) / band);
    for (int k = 0; k < bands; ++k) {
        const int top = (bottomUp ? bands - 1 - k : k) * band;
        const int count = std::min(band, height - top);
        // A false from `take` stops the walk, so a write failure ends drawing early.
        if (!take(rows.rows(top, count), top, count))
            return;
    }
}

QString deviceError(QIODevice &device, const QString &otherwise)
{
    // Qt's own text when it says something useful; otherwise the caller's fallback.
    return device.errorString().isEmpty() || device.errorString() == QLatin1String("Unknown error") ? otherwise
                                                                                                    : device.errorString();
}

// BMP: a 54-byte header, the palette, then rows padded to four bytes, the bottom row first.
QString writeBmp(PictureRows &rows, QIODevice &device, const PictureEncoding &encoding)
{
    // Rows are packed at most a block at a time from each band, so memory stays near one band plus
    // one block.
    const qint64 width = rows.size().width(), height = rows.size().height();
    if (const QString refusal = PictureFormatRefusal("bmp", encoding.depth, width, height); !refusal.isEmpty())
        return refusal;
    // Each BMP row is padded to four bytes: 5 pixels at 24 bits pack to 15 bytes and take 16.
    const qsizetype rowBytes = qsizetype((packedRowBytes(encoding.depth, width) + 3) / 4 * 4);
    const QList<QRgb> palette = encoding.depth == PixelDepth::Rgb24 ? QList<QRgb>() : encoding.palette.colours();
    // Pixel data starts after the 14-byte file header, the 40-byte info header and 4 bytes per
    // palette entry: 54 + 1024 for 256 entries.
    const quint32 offset = 54 + 4 * quint32(palette.size());
    const quint64 pixelBytes = quint64(rowBytes) * quint64(height);
    std::vector<uchar> header(offset, 0);
    header[0] = 'B';
    header[1] = 'M';
    // File size; PictureFormatRefusal has kept it within 32 bits.
    putLe32(&header[2], quint32(pixelBytes + offset));
    putLe32(&header[10], offset);
    putLe32(&header[14], 40);
    putLe32(&header[18], quint32(width));
    // A positive height marks bottom-up rows, which is why bands and rows are handed over from the
    // bottom.
    putLe32(&header[22], quint32(height));
    putLe16(&header[26], 1); // planes
    putLe16(&header[28], quint32(bitsPerPixel(encoding.depth)));
    // The compression field at 30 stays 0 from the zeroed header, so the pixels are stored
    // uncompressed.
    putLe32(&header[34], quint32(pixelBytes));
    putLe32(&header[38], quint32(encoding.dotsPerMeter));
    putLe32(&header[42], quint32(encoding.dotsPerMeter));
    putLe32(&header[46], quint32(palette.size()));
    for (qsizetype i = 0; i < palette.size(); ++i) {
        // Palette entries are blue, green, red and a reserved byte left at 0.
        uchar *entry = &header[54 + 4 * std::size_t(i)];
        entry[0] = uchar(qBlue(palette[i]));
        entry[1] = uchar(qGreen(palette[i]));
        entry[2] = uchar(qRed(palette[i]));
    }
    if (device.write(reinterpret_cast<const char *>(header.data()), qint64(header.size())) != qint64(header.size()))
        return deviceError(device, QStringLiteral("the file took no more bytes"));
    // About 1 MiB of rows per write call, but at least one row however wide.
    const qsizetype rowsPerBlock = std::max<qsizetype>(1, WriteBlock / rowBytes);
    // No larger than the picture needs, so small pictures don't allocate a whole megabyte.
    std::vector<uchar> block(std::size_t(rowBytes * std::min<qsizetype>(rowsPerBlock, height)), 0);
    QString failure;
    forEachBand(rows, true, [&](const QImage &band, int, int count) {
        // Rows within a band also go bottom-up, matching the order of the bands.
        for (int y = count - 1; y >= 0;) {
            uchar *out = block.data();
            qsizetype taken = 0;
            for (; taken < rowsPerBlock && y >= 0; ++taken, --y, out += rowBytes)
                packRow(reinterpret_cast<const QRgb *>(band.constScanLine(y)), width, out, encoding, true,
                        rows.drawnSpan(y), rows.background());
            const qint64 bytes = qint64(taken * rowBytes);
            if (device.write(reinterpret_cast<const char *>(block.data()), bytes) != bytes) {
                failure = deviceError(device, QStringLiteral("the file took no more bytes"));
                return false;
            }
        }
        return true;
    });
    return failure;
}

// PPM: a text header, then rows of red, green and blue bytes, the top row first.
QString writePpm(PictureRows &rows, QIODevice &device, const PictureEncoding &encoding)
{
    const qint64 width = rows.size().width();
    // Binary PPM: magic P6, width and height, and a maximum sample of 255.
    const QByteArray header = "P6\n" + QByteArray::number(width) + ' ' + QByteArray::number(rows.size().height()) + "\n255\n";
    if (device.write(header) != header.size())
        return deviceError(device, QStringLiteral("the file took no more bytes"));
    // PPM holds only 8-bit RGB, so any palette depth asked for is replaced by Rgb24 for packing.
    PictureEncoding colour = encoding;
    colour.depth = PixelDepth::Rgb24;
    const qsizetype rowBytes = qsizetype(width * 3);
    const qsizetype rowsPerBlock = std::max<qsizetype>(1, WriteBlock / rowBytes);
    std::vector<uchar> block(std::size_t(rowBytes * rowsPerBlock), 0);
    QString failure;
    forEachBand(rows, false, [&](const QImage &band, int, int count) {
        for (int y = 0; y < count;) {
            uchar *out = block.data();
            qsizetype taken = 0;
            for (; taken < rowsPerBlock && y < count; ++taken, ++y, out += rowBytes)
                packRow(reinterpret_cast<const QRgb *>(band.constScanLine(y)), width, out, colour, false,
                        rows.drawnSpan(y), rows.background());
            const qint64 bytes = qint64(taken * rowBytes);
            if (device.write(reinterpret_cast<const char *>(block.data()), bytes) != bytes) {
                failure = deviceError(device, QStringLiteral("the file took no more bytes"));
                return false;
            }
        }
        return true;
    });
    return failure;
}

// libpng reports a failure by a jump back to where the writing began; what it was is kept here.
struct PngOutput
{
    // The device the callbacks write to, shared with libpng through its io pointer.
    QIODevice *device;
    // Set by the first failure only, so a device's own message survives libpng's later, vaguer
    // one.
    QString failure;
};

// Output callback: a short write records why and raises a libpng error, which reaches pngFailed
// and jumps back.
void pngWrite(png_structp png, png_bytep data, png_size_t length)
{
    auto *out = static_cast<PngOutput *>(png_get_io_ptr(png));
    if (out->device->write(reinterpret_cast<const char *>(data), qint64(length)) != qint64(length)) {
        out->failure = deviceError(*out->device, QStringLiteral("the file took no more bytes"));
        // This text becomes the failure only when pngWrite recorded none, because pngFailed keeps
        // the first.
        png_error(png, "write failed");
    }
}

// Nothing to do here; EncodePicture flushes file devices once the picture is finished.
void pngFlush(png_structp) {}

// Error callback: libpng requires it not to return, so it jumps to the setjmp of whichever helper
// is running.
void pngFailed(png_structp png, png_const_charp message)
{
    auto *out = static_cast<PngOutput *>(png_get_error_ptr(png));
    if (out->failure.isEmpty())
        out->failure = QString::fromUtf8(message);
    png_longjmp(png, 1);
}

// Warnings are dropped; they neither stop the writing nor reach the caller.
void pngWarned(png_structp, png_const_charp) {}

// The PNG's header; false after a failure. Nothing with a destructor may live in a frame that libpng
// jumps out of.
bool pngBegin(png_structp png, png_infop info, PngOutput *out, png_uint_32 width, png_uint_32 height,
              const PictureEncoding *encoding, const png_color *palette, int entries)
{
    // A jump from libpng lands here, making the helper return false.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, out, pngWrite, pngFlush);
    // Lets libpng take sides up to the PNG maximum that PictureFormatRefusal allows.
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    // Both palette depths are palette PNGs: Mono1 with 1-bit entries, Indexed8 with 8-bit ones.
    const int colourType = encoding->depth == PixelDepth::Rgb24 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_PALETTE;
    const int bitDepth = encoding->depth == PixelDepth::Mono1 ? 1 : 8;
    png_set_IHDR(png, info, width, height, bitDepth, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // An empty palette writes no PLTE chunk.
    if (entries > 0)
        png_set_PLTE(png, info, palette, entries);
    // Resolution is stored only when known; 0 or less leaves the pHYs chunk out.
    if (encoding->dotsPerMeter > 0)
        png_set_pHYs(png, info, png_uint_32(encoding->dotsPerMeter), png_uint_32(encoding->dotsPerMeter),
                     PNG_RESOLUTION_METER);
    png_write_info(png, info);
    return true;
}

// Writes `count` packed rows laid out back to back at `rowBytes` apart.
bool pngRows(png_structp png, const uchar *rows, qsizetype rowBytes, int count)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    for (int i = 0; i < count; ++i)
        png_write_row(png, rows + i * rowBytes);
    return true;
}

// Writes the closing chunk; a failure here also returns false through setjmp.
bool pngEnd(png_structp png, png_infop info)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_write_end(png, info);
    return true;
}

QString writePng(PictureRows &rows, QIODevice &device, const PictureEncoding &encoding)
{
    const qint64 width = rows.size().width(), height = rows.size().height();
    if (const QString refusal = PictureFormatRefusal("png", encoding.depth, width, height); !refusal.isEmpty())
        return refusal;
    // Lives in this frame, outside the jumping helpers, so the failure text survives a longjmp.
    PngOutput out{&device, {}};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &out, pngFailed, pngWarned);
    if (!png)
        return QStringLiteral("the PNG library could not start");
    png_infop info = png_create_info_struct(png);
    // Destroys the libpng structures on every return; it is declared before the info check, so a
    // failed info allocation still frees png.
    struct Release
    {
        png_structp *png;
        png_infop *info;
        ~Release() { png_destroy_write_struct(png, info); }
    } release{&png, &info};
    if (!info)
        return QStringLiteral("the PNG library could not start");
    std::vector<png_color> palette;
    // Palette entries go to libpng as red, green and blue without alpha; Rgb24 writes none.
    if (encoding.depth != PixelDepth::Rgb24)
        for (const QRgb c : encoding.palette.colours())
            palette.push_back({png_byte(qRed(c)), png_byte(qGreen(c)), png_byte(qBlue(c))});
    if (!pngBegin(png, info, &out, png_uint_32(width), png_uint_32(height), &encoding, palette.data(),
                  int(palette.size())))
        return out.failure;
    // PNG rows are packed without padding: Mono1 at a width of 10 takes 2 bytes.
    const qsizetype rowBytes = qsizetype(packedRowBytes(encoding.depth, width));
    const int rowsPerBlock = int(std::max<qsizetype>(1, WriteBlock / rowBytes));
    std::vector<uchar> block(std::size_t(rowBytes) * std::size_t(rowsPerBlock), 0);
    bool written = true;
    forEachBand(rows, false, [&](const QImage &band, int, int count) {
        // Stops at the first failure; returning `written` also stops the remaining bands.
        for (int y = 0; y < count && written;) {
            const int taken = std::min(rowsPerBlock, count - y);
            for (int i = 0; i < taken; ++i)
                packRow(reinterpret_cast<const QRgb *>(band.constScanLine(y + i)), width,
                        block.data() + i * rowBytes, encoding, false, rows.drawnSpan(y + i), rows.background());
            written = pngRows(png, block.data(), rowBytes, taken);
            y += taken;
        }
        return written;
    });
    // pngEnd runs only when every row went out.
    if (!written || !pngEnd(png, info))
        return out.failure;
    return QString();
}

// libtiff on a QIODevice; its failures are told to the handler below.
struct TiffOutput
{
    // The device behind libtiff's client handle.
    QIODevice *device;
    // The first failure reported by tiffWrite or tiffFailed.
    QString failure;
};

// libtiff may read back what it wrote, so reads go to the same device.
tmsize_t tiffRead(thandle_t handle, void *data, tmsize_t size)
{
    return tmsize_t(static_cast<TiffOutput *>(handle)->device->read(static_cast<char *>(data), qint64(size)));
}

// Returns the count actually written, so libtiff sees a short write and fails, while the device's
// reason is kept here.
tmsize_t tiffWrite(thandle_t handle, void *data, tmsize_t size)
{
    auto *out = static_cast<TiffOutput *>(handle);
    const qint64 written = out->device->write(static_cast<const char *>(data), qint64(size));
    if (written != qint64(size) && out->failure.isEmpty())
        out->failure = deviceError(*out->device, QStringLiteral("the file took no more bytes"));
    return tmsize_t(written);
}

// whence is SEEK_SET, SEEK_CUR or SEEK_END; any other value is taken from 0 like SEEK_SET.
toff_t tiffSeek(thandle_t handle, toff_t offset, int whence)
{
    QIODevice *device = static_cast<TiffOutput *>(handle)->device;
    const qint64 base = whence == SEEK_CUR ? device->pos() : whence == SEEK_END ? device->size() : 0;
    const qint64 to = base + qint64(offset);
    // A seek past the end, which libtiff asks for to leave room, is the end plus zeros.
    if (to > device->size()) {
        if (!device->seek(device->size()))
            return toff_t(-1);
        // Zeros go out in pieces of at most 1 MiB: from a size of 100, a seek to 2,097,252 takes
        // two 1 MiB writes.
        const QByteArray zeros(int(std::min<qint64>(to - device->size(), 1 << 20)), '\0');
        while (device->size() < to)
            if (device->write(zeros.constData(), std::min<qint64>(zeros.size(), to - device->size())) <= 0)
                return toff_t(-1);
    }
    return device->seek(to) ? toff_t(to) : toff_t(-1);
}

// The caller owns the device, so closing the TIFF leaves it open.
int tiffClose(thandle_t) { return 0; }
toff_t tiffSize(thandle_t handle) { return toff_t(static_cast<TiffOutput *>(handle)->device->size()); }
// No memory mapping is offered, so libtiff uses the read and seek callbacks instead.
int tiffMap(thandle_t, void **, toff_t *) { return 0; }
void tiffUnmap(thandle_t, void *, toff_t) {}

// Formats libtiff's message into a 512-byte buffer, cutting longer ones, and keeps only the first
// failure.
int tiffFailed(TIFF *, void *data, const char *, const char *format, va_list arguments)
{
    auto *out = static_cast<TiffOutput *>(data);
    if (out->failure.isEmpty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, arguments);
        out->failure = QString::fromUtf8(text);
    }
    return 1;
}

// Warnings are dropped.
int tiffWarned(TIFF *, void *, const char *, const char *, va_list) { return 1; }

QString writeTiffSeekable(PictureRows &rows, QIODevice &device, const PictureEncoding &encoding)
{
    const qint64 width = rows.size().width(), height = rows.size().height();
    if (const QString refusal = PictureFormatRefusal("tiff", encoding.depth, width, height); !refusal.isEmpty())
        return refusal;
    TiffOutput out{&device, {}};
    // Uncompressed size per row; TIFF rows are packed without padding.
    const qint64 rowBytes = packedRowBytes(encoding.depth, width);
    // Classic TIFF files end at 4 GiB: larger pictures are BigTIFF files.
    const bool big = rowBytes * height > (qint64(3) << 30);
    // The options carry the handlers pointing to `out`, so failures during the open are caught
    // too.
    TIFFOpenOptions *options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, tiffFailed, &out);
    TIFFOpenOptionsSetWarningHandlerExtR(options, tiffWarned, &out);
    // "w8" opens a BigTIFF file and "w" a classic one.
    TIFF *tiff = TIFFClientOpenExt("picture", big ? "w8" : "w", &out, tiffRead, tiffWrite, tiffSeek, tiffClose, tiffSize,
                                   tiffMap, tiffUnmap, options);
    TIFFOpenOptionsFree(options);
    if (!tiff)
        return out.failure.isEmpty() ? QStringLiteral("the TIFF library could not start") : out.failure;
    const QList<QRgb> palette = encoding.palette.colours();
    // Two colours that are black and white are a plain bilevel picture, which every reader takes.
    const bool bilevel = encoding.depth == PixelDepth::Mono1 && palette.size() == 2 &&
                         ((palette[0] == 0xFF000000u && palette[1] == 0xFFFFFFFFu) ||
                          (palette[0] == 0xFFFFFFFFu && palette[1] == 0xFF000000u));
    // TIFF tags are 32-bit; PictureFormatRefusal has kept both sides within that.
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, quint32(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, quint32(height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, encoding.depth == PixelDepth::Mono1 ? 1 : 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, encoding.depth == PixelDepth::Rgb24 ? 3 : 1);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    // A requested strip size of 0 lets libtiff choose the rows per strip.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    if (encoding.dotsPerMeter > 0) {
        TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_CENTIMETER);
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, float(encoding.dotsPerMeter / 100.0));
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, float(encoding.dotsPerMeter / 100.0));
    }
    std::vector<quint16> red, green, blue;
    if (encoding.depth == PixelDepth::Rgb24) {
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    } else if (bilevel) {
        // packRow writes 0 for palette entry 0, so black at entry 0 means 0 is black (MinIsBlack)
        // and white at entry 0 means 0 is white (MinIsWhite).
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, palette[0] == 0xFF000000u ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_MINISWHITE);
    } else {
        // A TIFF colour map needs 2 to the power of the bit depth entries, 2 or 256; entries
        // beyond the palette stay black.
        const std::size_t entries = std::size_t(1) << (encoding.depth == PixelDepth::Mono1 ? 1 : 8);
        red.assign(entries, 0);
        green.assign(entries, 0);
        blue.assign(entries, 0);
        for (qsizetype i = 0; i < palette.size() && std::size_t(i) < entries; ++i) {
            // Multiplying by 257 stretches 8 bits to 16, taking 255 to 65535 and 0 to 0.
            red[std::size_t(i)] = quint16(qRed(palette[i]) * 257);
            green[std::size_t(i)] = quint16(qGreen(palette[i]) * 257);
            blue[std::size_t(i)] = quint16(qBlue(palette[i]) * 257);
        }
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
        TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    }
    std::vector<uchar> row(std::size_t(rowBytes), 0);
    bool written = true;
    // TIFFClose runs on every way out, including a ConversionError thrown from rows().
    struct Close // also when drawing a band throws
    {
        TIFF *tiff;
        ~Close() { TIFFClose(tiff); }
    } close{tiff};
    forEachBand(rows, false, [&](const QImage &band, int top, int count) {
        for (int y = 0; y < count && written; ++y) {
            packRow(reinterpret_cast<const QRgb *>(band.constScanLine(y)), width, row.data(), encoding, false,
                    rows.drawnSpan(y), rows.background());
            // The row number is counted from the top of the picture. Bands come top-down, so
            // scanlines reach libtiff in order, as a compressed TIFF needs.
            written = TIFFWriteScanline(tiff, row.data(), quint32(top + y), 0) >= 0;
        }
        return written;
    });
    if (written)
        written = TIFFFlush(tiff) == 1;
    // A failure that tiffWrite or tiffFailed recorded wins even when libtiff's calls reported
    // success.
    if (!written || !out.failure.isEmpty())
        return out.failure.isEmpty() ? QStringLiteral("the TIFF library failed") : out.failure;
    return QString();
}

QString writeTiff(PictureRows &rows, QIODevice &device, const PictureEncoding &encoding)
{
    // A seekable device is written in place.
    if (!device.isSequential())
        return writeTiffSeekable(rows, device, encoding);
    // A pipe cannot go back to the start: the file is made aside, then copied.
    QTemporaryFile aside;
    if (!aside.open())
        return QStringLiteral("no temporary file for the TIFF picture: %1").arg(aside.errorString());
    if (const QString failure = writeTiffSeekable(rows, aside, encoding); !failure.isEmpty())
        return failure;
    aside.seek(0);
    // Copies in 1 MiB blocks until a read returns 0 at the end or a negative count on failure.
    std::vector<char> block(static_cast<std::size_t>(WriteBlock));
    for (;;) {
        const qint64 got = aside.read(block.data(), qint64(block.size()));
        if (got < 0)
            return aside.errorString();
        if (got == 0)
            return QString();
        if (device.write(block.data(), got) != got)
            return deviceError(device, QStringLiteral("the file took no more bytes"));
    }
}
} // namespace

// Defined here so that the class's vtable is emitted with this file.
PictureRows::~PictureRows() = default;

// Converts only when needed; an image already in RGB32 is shared as it is.
ImageRows::ImageRows(const QImage &image)
    : m_image(image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32))
{
}

// The whole image is one band; the floor of 1 keeps an empty image from giving a band height of 0.
int ImageRows::bandHeight() const { return std::max(1, m_image.height()); }

QImage ImageRows::rows(int top, int count)
{
    // A view over the stored rows with their own stride, not a copy; constScanLine does not
    // detach, so it shares m_image's pixels.
    return QImage(m_image.constScanLine(top), m_image.width(), count, m_image.bytesPerLine(), QImage::Format_RGB32);
}

PicturePalette PicturePalette::TwoColours(Rgb background, Rgb line)
{
    PicturePalette palette;
    // Makes indexOf map anything but the exact background to 1, so a line of any colour stays
    // visible.
    palette.m_twoColours = true;
    palette.m_colours = {ToQColor(background).rgb(), ToQColor(line).rgb()};
    return palette;
}

PicturePalette PicturePalette::DrawingColours(Rgb background, Rgb line)
{
    PicturePalette palette;
    palette.m_colours.reserve(256);
    palette.m_colours << ToQColor(background).rgb();
    for (int number = 1; number < 256; ++number)
        palette.m_colours << (number == 7 ? ToQColor(line).rgb() : opaque(AciPalette[std::size_t(number)]));
    return palette;
}

int PicturePalette::indexOf(QRgb pixel) const
{
    pixel = opaque(pixel);
    // An empty palette gives 0 for every pixel.
    if (m_colours.isEmpty())
        return 0;
    if (m_twoColours)
        return pixel == m_colours[0] ? 0 : 1;
    // m_found caches both exact and nearest answers, so each distinct colour is searched once.
    if (const auto it = m_found.constFind(pixel); it != m_found.constEnd())
        return *it;
    int best = 0;
    // Only the exact background takes entry 0; the search below starts at 1, so a colour near the
    // background still gets a line entry.
    if (pixel != m_colours[0]) {
        qint64 nearest = std::numeric_limits<qint64>::max();
        // Squared RGB distance, stopping early at an exact match. Against an entry of (255, 0, 0),
        // a pixel of (250, 5, 0) is 25 + 25 = 50 away. The strict < keeps the lower entry on ties.
        for (qsizetype i = 1; i < m_colours.size() && nearest > 0; ++i) {
            const qint64 dr = qRed(pixel) - qRed(m_colours[i]), dg = qGreen(pixel) - qGreen(m_colours[i]),
                         db = qBlue(pixel) - qBlue(m_colours[i]);
            const qint64 distance = dr * dr + dg * dg + db * db;
            if (distance < nearest) {
                nearest = distance;
                best = int(i);
            }
        }
    }
    m_found.insert(pixel, best);
    return best;
}

bool StreamsInBands(const QByteArray &format)
{
    // The four formats EncodePicture writes in bands; any other is refused there.
    return isFormat(format, "bmp") || isFormat(format, "png") || isTiff(format) || isFormat(format, "ppm");
}

QString PictureFormatRefusal(const QByteArray &format, PixelDepth depth, qint64 width, qint64 height)
{
    const QString size = QStringLiteral("%1 x %2 pixels").arg(width).arg(height);
    if (isFormat(format, "bmp")) {
        // Palette bytes in a BMP file: 4 per entry, 2 or 256 entries.
        const qint64 palette = depth == PixelDepth::Rgb24 ? 0 : 4 * (depth == PixelDepth::Mono1 ? 2 : 256);
        const qint64 rowBytes = (packedRowBytes(depth, width) + 3) / 4 * 4;
        if (width > std::numeric_limits<qint32>::max() || height > std::numeric_limits<qint32>::max() ||
            54 + palette + double(rowBytes) * double(height) > double(BmpFileLimit))
            return QStringLiteral("a BMP file holds at most 4 GiB, and a %1-bit picture of %2 would take %3 GiB; "
                                  "write PNG or TIFF instead")
                .arg(bitsPerPixel(depth))
                .arg(size)
                .arg(double(rowBytes) * double(height) / double(qint64(1) << 30), 0, 'f', 1);
        return QString();
    }
    if (isFormat(format, "png")) {
        if (width > 0x7FFFFFFF || height > 0x7FFFFFFF)
            return QStringLiteral("a PNG picture has at most 2147483647 pixels a side, and this one would be %1").arg(size);
        return QString();
    }
    if (isTiff(format)) {
        // TIFF sides are unsigned 32-bit tag values.
        if (width > 0xFFFFFFFFll || height > 0xFFFFFFFFll)
            return QStringLiteral("a TIFF picture has at most 4294967295 pixels a side, and this one would be %1").arg(size);
        return QString();
    }
    // PPM has no limit checked here.
    if (isFormat(format, "ppm"))
        return QString();
    // The others are made from the whole picture in memory.
    const QString name = isFormat(format, "webp") ? QStringLiteral("WebP") : format.toUpper();
    // WebP is capped at 16383 a side and JPEG at 65535; any other format at WholePictureSide.
    const qint64 side = isFormat(format, "webp") ? 16383 : isFormat(format, "jpg") || isFormat(format, "jpeg") ? 65535
                                                                                                              : WholePictureSide;
    if (width > side || height > side)
        return QStringLiteral("a %1 picture has at most %2 pixels a side, and this one would be %3; write PNG, TIFF "
                              "or BMP instead, or keep within it with --max-size %2")
            .arg(name)
            .arg(side)
            .arg(size);
    // Reached only when both sides are within the format's own limit. The short-circuit bounds
    // both sides before the product is taken, so it can't overflow.
    if (width > WholePictureSide || height > WholePictureSide || width * height > WholePicturePixels)
        return QStringLiteral("a %1 picture is made whole in memory, at most %2 x %2 pixels and %3 million in all, "
                              "and this one would be %4; write PNG, TIFF or BMP instead, which are made in strips")
            .arg(name)
            .arg(WholePictureSide)
            .arg(WholePicturePixels / 1'000'000)
            .arg(size);
    return QString();
}

QString EncodePicture(PictureRows &rows, QIODevice &device, const PictureEncoding &encoding)
{
    QString failure;
    // Format names compare case-insensitively; "tif" and "tiff" both give TIFF.
    if (isFormat(encoding.format, "bmp"))
        failure = writeBmp(rows, device, encoding);
    else if (isFormat(encoding.format, "png"))
        failure = writePng(rows, device, encoding);
    else if (isTiff(encoding.format))
        failure = writeTiff(rows, device, encoding);
    else if (isFormat(encoding.format, "ppm"))
        failure = writePpm(rows, device, encoding);
    else
        failure = QStringLiteral("%1 pictures are not made in strips").arg(QString::fromLatin1(encoding.format.toUpper()));
    // Flushes only file devices and only after a successful write, turning a failed flush into the
    // returned failure.
    if (auto *file = qobject_cast<QFileDevice *>(&device); failure.isEmpty() && file && !file->flush())
        failure = deviceError(device, QStringLiteral("the file took no more bytes"));
    return failure;
}
