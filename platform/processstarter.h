#pragma once

#include <QString>
#include <QStringList>

// Starts program with exactly these arguments (no shell, no splitting) as a process that outlives
// the caller, in a session of its own. It does not copy the caller's memory maps, so it takes the
// same short time however large the client has grown, on any thread. Returns the process id, or 0
// when the program could not be started (error then holds the system's reason).
qint64 startSessionProgram(const QString &program, const QStringList &arguments, QString *error);
