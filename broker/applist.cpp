#include "broker/applist.h"

#include "codec/codec.h"

#include <QFile>
#include <QHash>
#include <QTextCodec>

QString decodeGbk(const QString &bytesAsText)
{
    QTextCodec *codec = QTextCodec::codecForName("GBK");
    const QByteArray bytes = bytesAsText.toLatin1();
    return codec ? codec->toUnicode(bytes) : QString::fromLatin1(bytes);
}

bool decodeIconHex(const QString &hex, QByteArray *bytes)
{
    return hexPairsToBytes(hex.toLatin1(), bytes);
}

// The values of an INI text, "group/key" -> value, one character per byte as written.
using IniValues = QHash<QString, QString>;

// The broker writes its values raw, display names as GBK bytes. A general INI reader takes a
// backslash for an escape (and in GBK it is also the second byte of many characters, so a name
// could swallow the line after it), a comma for a list and a semicolon for a comment; this reader
// takes every value literally, from the first "=" to the end of its line.
static IniValues readIniValues(const QString &path)
{
    IniValues values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return values;
    QString group;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            group = QString::fromLatin1(line.mid(1, line.size() - 2).trimmed());
            continue;
        }
        const int equals = line.indexOf('=');
        if (equals <= 0)
            continue;
        const QString key = QString::fromLatin1(line.left(equals).trimmed());
        values.insert(group.isEmpty() ? key : group + QLatin1Char('/') + key,
            QString::fromLatin1(line.mid(equals + 1).trimmed()));
    }
    return values;
}

static AppListEntry readEntry(const IniValues &file, const QString &group)
{
    const QString prefix = group + QLatin1Char('/');
    AppListEntry entry;
    entry.group = group;
    entry.appId = file.value(prefix + QLatin1String("app_id"));
    entry.iconHex = file.value(prefix + QLatin1String("ico"));
    entry.iconName = file.value(prefix + QLatin1String("ico_name"));
    entry.name = decodeGbk(file.value(prefix + QLatin1String("name")));
    entry.powerState = file.value(prefix + QLatin1String("desktop_power_statue"));
    entry.serverId = file.value(prefix + QLatin1String("ServerId"));
    return entry;
}

// Values of key + "0", key + "1", ... in group, up to the first missing or empty one.
static QStringList numberedValues(const IniValues &file, const QString &group, const QString &key)
{
    QStringList values;
    for (int n = 0;; ++n) {
        const QString value = file.value(group + QLatin1Char('/') + key + QString::number(n));
        if (value.isEmpty())
            return values;
        values.append(value);
    }
}

static QList<AppListEntry> entriesOf(const IniValues &file, const QString &appListGroup)
{
    QList<AppListEntry> entries;
    const QStringList groups = numberedValues(file, appListGroup, QStringLiteral("APP"));
    for (const QString &group : groups)
        entries.append(readEntry(file, group));
    return entries;
}

AppListFile readAppListFile(const QString &path)
{
    const IniValues file = readIniValues(path);
    AppListFile list;
    const QStringList folderGroups = numberedValues(file, QStringLiteral("DirList"), QStringLiteral("DIR"));
    for (const QString &group : folderGroups) {
        if (group == QLatin1String("DIR_Null"))
            continue;
        AppListFolderGroup folder;
        folder.group = group;
        folder.appListGroup = file.value(group + QLatin1String("/applist"));
        folder.id = file.value(group + QLatin1String("/id"));
        folder.name = decodeGbk(file.value(group + QLatin1String("/name")));
        list.folders.append(folder);
        list.folderEntries.append(entriesOf(file, folder.appListGroup));
    }
    list.topLevel = entriesOf(file, QStringLiteral("AppList_NULL"));
    return list;
}

QList<AppListEntry> readFolderEntries(const QString &path, const QString &appListGroup)
{
    return entriesOf(readIniValues(path), appListGroup);
}
