#pragma once

#include <QByteArray>
#include <QString>

enum class CacheFileResult {
    Written,
    Unchanged, // the file already held exactly these bytes
    Failed,
};

// Writes a cache file (an icon in the shared folder) in place, owner-only, with one plain write.
// The file is opened without following links: a symbolic link (or a second hard link) found at
// the path is removed, with a line in the log, and a fresh file is made. A file that already holds
// the same bytes is not written again. Anything but a regular file is left alone and fails.
CacheFileResult writeCacheFile(const QString &path, const QByteArray &data);
