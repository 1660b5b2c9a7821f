#pragma once

#include <QString>

// Decodes an icon from its hexadecimal text and saves it at path, in the format that the path's
// suffix names (never through a planted link). An icon that is not an image writes no file.
bool saveIconFile(const QString &hex, const QString &path);
