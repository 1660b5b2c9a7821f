#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>

class QNetworkReply;

// The body of a finished broker reply. A reply that failed (unreachable broker, refused connection,
// time-out, TLS or HTTP error) counts as an empty body; the reason goes to the log.
QByteArray replyBody(QNetworkReply *reply);

// Writes a reply body to its reply file (owner-only, never through a planted link). Returns false
// when the file cannot be written: the caller then takes the reply as empty and never reads what
// the file holds, which in a folder shared by several users may be someone else's.
bool writeReplyFile(const QString &path, const QByteArray &body);

// A value of an INI reply as text: "group/key", empty when missing. A value that the INI reader
// split at commas is joined again, so that such a text is not lost.
QString iniText(const QSettings &settings, const QString &key);
