#pragma once

// What both remote-desktop stand-ins share: recording for the tests, reading their settings from
// the environment, and handing the session over to a real RDP client.

#include "handover.h"

#include <QLoggingCategory>
#include <QString>
#include <QStringList>

class QJsonObject;

Q_DECLARE_LOGGING_CATEGORY(lcStandin)

// Arguments as the program received them, without argv[0] and untouched by Qt.
QStringList commandLineArgs(int argc, char *argv[]);

// Appends one compact JSON line to the file named by VELMAR_STANDIN_RECORD, if set.
void recordEntry(const QJsonObject &entry);
void recordInvocation(const QString &program, const QStringList &args);

// Non-negative integer setting from the environment, fallback when unset or malformed.
int envNumber(const char *name, int fallback);
// The session goes to a real RDP client where one is installed, unless VELMAR_STANDIN_REAL is "0"
// (tests and record-only runs).
bool handOverRequested();

// With VELMAR_STANDIN_PID_DIR set, the stand-in keeps the ids of itself and of the programs it
// starts in a file of that folder while it runs, so that whoever started the client (the demo,
// a test) can end them all by id. The first call names the stand-in itself.
void notePid(qint64 pid);
void forgetPids();

// Full path of the first of names found in PATH, empty if none is there.
QString findInPath(const QStringList &names);
