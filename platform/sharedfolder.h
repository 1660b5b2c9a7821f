#pragma once

#include <QString>

// The folder that holds the profile store, the reply files and the icons: "/Users/Shared/" on
// macOS; elsewhere a per-user data folder, created owner-only. Always ends with "/".
QString sharedFolderPath();

// sharedFolderPath() followed by name.
QString sharedFilePath(const QString &name);
