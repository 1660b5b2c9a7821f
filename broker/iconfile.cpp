#include "broker/iconfile.h"

#include "app/logging.h"
#include "broker/applist.h"
#include "platform/safefile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>

bool saveIconFile(const QString &hex, const QString &path)
{
    QByteArray bytes;
    QImage image;
    if (decodeIconHex(hex, &bytes))
        image.loadFromData(bytes);
    if (image.isNull()) {
        qCDebug(lcBroker) << "The image is null. Something failed.";
        return false;
    }
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, QFileInfo(path).suffix().toLatin1().constData())) {
        qCWarning(lcBroker) << "no image format for" << path;
        return false;
    }
    return writeFileReplacing(path, encoded);
}
