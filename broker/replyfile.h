#pragma once

#include <QByteArray>
#include <QHash>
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

// A broker INI reply read literally, from its bytes. Brokers write their values raw (display names
// as GBK bytes, ticket values as they are): a general INI reader takes a backslash for an escape (in
// GBK it is also the second byte of many characters), a comma for a list and a semicolon for a
// comment. Here a value is everything from the first "=" of its line to the line's end, blanks
// trimmed, and one pair of enclosing double quotes removed. A UTF-8 byte-order mark is skipped;
// lines starting with ";" or "#" are comments; a key that appears twice keeps its last value.
// Group and key names are case-sensitive; keys outside every group are never found.
class IniReply
{
public:
    IniReply() = default;
    explicit IniReply(const QByteArray &body);

    // The value as the broker wrote it, empty when missing.
    QByteArray value(const QByteArray &group, const QByteArray &key) const;
    // The same value, one character per byte.
    QString text(const QByteArray &group, const QByteArray &key) const;
    // The value without a copy: it points into the body and stays valid as long as this reply
    // (or a copy of it) lives.
    QByteArray view(const QByteArray &group, const QByteArray &key) const;

private:
    QByteArray body;
    // Names and values are views into body.
    QHash<QByteArray, QHash<QByteArray, QByteArray>> groups;
};
