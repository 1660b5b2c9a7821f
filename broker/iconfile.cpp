/*
 * Decodes a broker's hexadecimal icon text and writes it to the file at path, in the format that
 * the path's suffix names. The image's size comes from its header and is checked before the image
 * is decoded. formatName folds alias names, so the reader's format, the suffix and Qt's writer
 * list compare equal. canWrite asks that writer list whether the suffix's format can be encoded.
 * Bytes already in the target format are written unchanged; other bytes are re-encoded from the
 * decoded image.
 */
#include "broker/iconfile.h"

#include "app/logging.h"
#include "broker/applist.h"
#include "platform/cachefile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

// One name per format, whichever of its usual names a reader reports or a suffix carries.
static QByteArray formatName(QByteArray name)
{
    // Lower-cased first, so that a suffix such as "JPG" becomes "jpeg" and "Tif" becomes "tiff".
    name = name.toLower();
    if (name == "jpg")
        return QByteArrayLiteral("jpeg");
    if (name == "tif")
        return QByteArrayLiteral("tiff");
    return name;
}

static bool canWrite(const QByteArray &format)
{
    const QList<QByteArray> formats = QImageWriter::supportedImageFormats();
    for (const QByteArray &supported : formats) {
        if (formatName(supported) == format)
            return true;
    }
    return false;
}

QImage saveIconFile(const QByteArray &hex, const QString &path)
{
    // Each byte takes two hex digits, so this bounds the decoded data to maxIconBytes before
    // anything is decoded.
    if (hex.size() > 2 * maxIconBytes) {
        qCWarning(lcBroker) << "icon refused, more than" << maxIconBytes << "bytes:" << path;
        return QImage();
    }
    QByteArray bytes;
    if (!decodeIconHex(hex, &bytes)) {
        qCDebug(lcBroker) << "The image is null. Something failed.";
        return QImage();
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = formatName(reader.format());
    const QSize size = reader.size();
    // An empty format means the reader recognised no image, and the null-image check below handles
    // that case. A known format needs a valid header size with each side within maxIconSide, so
    // 2048x16 is refused.
    if (!format.isEmpty() && (!size.isValid() || size.width() > maxIconSide || size.height() > maxIconSide)) {
        qCWarning(lcBroker) << "icon refused, larger than" << maxIconSide << "x" << maxIconSide
                            << "or of unknown size:" << size << path;
        return QImage();
    }
    QImage image;
    if (!format.isEmpty())
        image = reader.read();
    if (image.isNull()) {
        qCDebug(lcBroker) << "The image is null. Something failed.";
        return QImage();
    }

    const QByteArray target = formatName(QFileInfo(path).suffix().toLatin1());
    QByteArray fileData;
    // The received bytes are kept exactly as they came, without decoding and encoding them again.
    if (target == format) {
        fileData = bytes;
    } else if (canWrite(target)) {
        QBuffer encoded(&fileData);
        encoded.open(QIODevice::WriteOnly);
        if (!image.save(&encoded, target.constData()))
            fileData.clear();
    }
    // The data is also empty when Qt cannot write the suffix's format or the encoding fails.
    if (fileData.isEmpty()) {
        qCWarning(lcBroker) << "no image format for" << path;
        return QImage();
    }
    if (writeCacheFile(path, fileData) == CacheFileResult::Failed)
        return QImage();
    return image;
}
