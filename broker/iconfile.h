#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The largest icon the client takes from a broker: its data and each of its sides. Anything larger
// is refused before it is decoded.
constexpr int maxIconBytes = 1024 * 1024;
constexpr int maxIconSide = 1024;

// Decodes an icon from its hexadecimal text and saves it at path, in the format that the path's
// suffix names: data already in that format is written as it came, other data is converted. The
// file is written in place without following links, owner-only, and not at all when it already
// holds those bytes. Returns the image as the row shows it, or a null image when no file holds it:
// a text that is not an image, an icon too large (by its header, before decoding), a suffix that
// names no image format, or a file that cannot be written. Safe to call off the GUI thread.
QImage saveIconFile(const QByteArray &hex, const QString &path);
