#pragma once

#include <QList>
#include <QString>

// Ends (SIGTERM) exactly the processes whose command line contains needle, never the calling
// process, never a process group, and without a shell. Returns the process ids that were signalled.
QList<qint64> endProcessesMatching(const QString &needle);
