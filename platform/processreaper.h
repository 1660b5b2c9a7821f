#pragma once

#include <QList>
#include <QString>

// True when executablePath names a file inside a folder called bundleName, however deep
// ("/Applications/Utilities/X11.app/Contents/MacOS/X11" lies inside "X11.app"); the file's own
// name does not count.
bool liesInBundle(const QString &executablePath, const QString &bundleName);

// Ends (SIGTERM) the processes of the calling user whose executable, as the system reports it,
// lies inside a folder called bundleName. The command line is never looked at (a process can set
// its argv[0] to anything); never the calling process, never a process group, never through a
// shell. Returns the process ids that were signalled.
QList<qint64> endBundleProcesses(const QString &bundleName);
