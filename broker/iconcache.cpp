#include "broker/iconcache.h"

#include <QPixmap>

#include <functional>
#include <string_view>

QIcon IconCache::icon(QImage image)
{
    if (image.isNull())
        return QIcon();
    // In the form the pixmap keeps anyway: 32 bits a pixel without padding, colour tables resolved,
    // so that the digest covers exactly what is shown.
    const QImage::Format format
        = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (image.format() != format)
        image = std::move(image).convertToFormat(format);
    const std::string_view pixels(
        reinterpret_cast<const char *>(image.constBits()), size_t(image.sizeInBytes()));
    const quint64 digest = std::hash<std::string_view>()(pixels);
    const auto found = icons.constFind(digest);
    if (found != icons.constEnd() && found->size == image.size() && found->format == format)
        return found->icon;
    if (icons.size() >= maxIcons)
        icons.clear();
    const Entry entry {image.size(), format, QIcon(QPixmap::fromImage(std::move(image)))};
    icons.insert(digest, entry);
    return entry.icon;
}

QIcon IconCache::iconOfFile(const QString &path)
{
    return icon(QImage(path));
}

void IconCache::useBroker(const QString &broker)
{
    if (broker == currentBroker)
        return;
    currentBroker = broker;
    icons.clear();
}
