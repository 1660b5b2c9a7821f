#pragma once

class QImage;
class QString;

// Writes a 32-bit BMP that keeps the alpha channel (Qt's own BMP writer drops it): a
// BITMAPV5HEADER with BI_BITFIELDS masks, which Qt's reader loads back with alpha.
bool writeBmpWithAlpha(const QImage &image, const QString &path);
