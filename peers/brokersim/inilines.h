#pragma once

#include <QByteArray>
#include <QVector>

// One line of an INI text: a "key=value" line together with the group it stands in, or, with a
// null key, the "[group]" line itself. Everything is kept as raw bytes: the broker's texts mix GBK
// names and UTF-8 values and must pass through untouched.
struct IniLine
{
    QByteArray group;
    QByteArray key;
    QByteArray value;
};

// Reads "[group]" and "key=value" lines in file order; the value is everything after the first '='.
// Blank lines and lines of any other shape are skipped.
QVector<IniLine> parseIniLines(const QByteArray &text);

// The first value of key in group, or a null QByteArray.
QByteArray iniValue(const QVector<IniLine> &lines, const QByteArray &group, const QByteArray &key);

// Writes the lines back in their order.
QByteArray renderIniLines(const QVector<IniLine> &lines);

// A launch ticket with plain values turned into the served form: the login values and the shell
// path scrambled, every other line kept as it is and in its place.
QByteArray scrambleTicket(const QByteArray &plainTicket);
