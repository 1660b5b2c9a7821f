#pragma once

#include <QByteArray>
#include <QString>

// True for a bare file name that stays inside its folder: not empty, no path separator, no "..".
// Every file name that comes from the broker passes this test before it is used.
bool isPlainFileName(const QString &name);

// Replaces the file at path with data, readable by its owner only. The data goes to a new file in
// the same folder that is renamed over path, so a planted symbolic link is replaced, never followed,
// and a crash never leaves a half-written file. Returns false (and says why in error) on failure.
bool writeFileReplacing(const QString &path, const QByteArray &data, QString *error = nullptr);

// Renames a finished file over path (same folder), owner-only permissions first.
bool replaceFileWith(const QString &finishedPath, const QString &path, QString *error = nullptr);
