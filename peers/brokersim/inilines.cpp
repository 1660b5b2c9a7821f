/*
 * Reads, looks up and writes INI text line by line, as raw bytes. scrambleTicket runs a ticket
 * through all three steps: parse, rewrite the chosen values, render.
 */
#include "inilines.h"

#include "scramble.h"

#include <QList>

QVector<IniLine> parseIniLines(const QByteArray &text)
{
    QVector<IniLine> lines;
    QByteArray group;
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        // "[]" gives an empty group name; the header is stored with a null key.
        if (line.startsWith('[') && line.endsWith(']')) {
            group = line.mid(1, line.size() - 2);
            lines.append({group, QByteArray(), QByteArray()});
            continue;
        }
        const int equals = line.indexOf('=');
        // Lines before any header get an empty group; a line starting with '=' has no key and is
        // dropped.
        if (equals > 0)
            lines.append({group, line.left(equals), line.mid(equals + 1)});
    }
    return lines;
}

QByteArray iniValue(const QVector<IniLine> &lines, const QByteArray &group, const QByteArray &key)
{
    for (const IniLine &line : lines) {
        // The null-key check skips header lines, even when the group name matches.
        if (!line.key.isNull() && line.group == group && line.key == key)
            return line.value;
    }
    return QByteArray();
}

QByteArray renderIniLines(const QVector<IniLine> &lines)
{
    QByteArray text;
    for (const IniLine &line : lines) {
        if (line.key.isNull())
            text += '[' + line.group + "]\n";
        else
            text += line.key + '=' + line.value + '\n';
    }
    return text;
}

QByteArray scrambleTicket(const QByteArray &plainTicket)
{
    QVector<IniLine> lines = parseIniLines(plainTicket);
    for (IniLine &line : lines) {
        // Keys are matched in any group; rendering turns "\r\n" into "\n" and drops blank lines.
        if (line.key == "Login_user" || line.key == "Login_password" || line.key == "Login_domain")
            line.value = scrambleHexOfBase64(line.value);
        else if (line.key == "VelShellPath")
            line.value = scrambleBase64(line.value);
    }
    return renderIniLines(lines);
}
