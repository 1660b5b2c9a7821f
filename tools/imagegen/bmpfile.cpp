/*
 * Writes an image as an uncompressed 32-bit BMP by hand: the image is converted to ARGB32, then a
 * 14-byte file header and a 124-byte info header are written little-endian, followed by the rows
 * from bottom to top at four bytes per pixel. All output goes through QSaveFile, so the target
 * file is replaced only if the final commit succeeds.
 */
#include "bmpfile.h"

#include <QDataStream>
#include <QImage>
#include <QSaveFile>

namespace {

constexpr quint32 fileHeaderSize = 14;
constexpr quint32 infoHeaderSize = 124; // BITMAPV5HEADER
constexpr quint32 biBitFields = 3;
constexpr quint32 lcsSRgb = 0x73524742; // 'sRGB'
constexpr quint32 lcsGmImages = 4;
constexpr qint32 pixelsPerMetre = 2835; // 72 dpi

} // namespace

bool writeBmpWithAlpha(const QImage &image, const QString &path)
{
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    // Four bytes per pixel and no row padding, since 32-bit rows are always a multiple of four
    // bytes; an 18x18 image gives 1296 bytes.
    const quint32 imageSize = quint32(pixels.width()) * quint32(pixels.height()) * 4;

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);

    // The size field counts both headers plus the pixels, and the last field is the offset of the
    // pixel data, 14 + 124 = 138 bytes.
    out << quint8('B') << quint8('M') << quint32(fileHeaderSize + infoHeaderSize + imageSize) << quint16(0)
        << quint16(0) << quint32(fileHeaderSize + infoHeaderSize);

    out << infoHeaderSize << qint32(pixels.width()) << qint32(pixels.height()) // positive: bottom-up
        << quint16(1) << quint16(32) << biBitFields << imageSize << pixelsPerMetre << pixelsPerMetre
        << quint32(0) << quint32(0) << quint32(0x00FF0000) << quint32(0x0000FF00) << quint32(0x000000FF)
        << quint32(0xFF000000) << lcsSRgb;
    for (int i = 0; i < 9; ++i) // CIEXYZTRIPLE endpoints, unused with sRGB
        out << quint32(0);
    out << quint32(0) << quint32(0) << quint32(0) // gamma
        << lcsGmImages << quint32(0) << quint32(0) << quint32(0);

    for (int y = pixels.height() - 1; y >= 0; --y) {
        const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            out << quint32(line[x]); // 0xAARRGGBB, little-endian on disk: B, G, R, A
    }

    // The && skips commit after a stream error, and an uncommitted QSaveFile leaves any existing
    // file untouched.
    return out.status() == QDataStream::Ok && file.commit();
}
