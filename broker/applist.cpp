#include "broker/applist.h"

#include "broker/replyfile.h"
#include "codec/codec.h"

#include <QSettings>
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

static AppListEntry readEntry(const QSettings &file, const QString &group)
{
    const QString prefix = group + QLatin1Char('/');
    AppListEntry entry;
    entry.group = group;
    entry.appId = iniText(file, prefix + QLatin1String("app_id"));
    entry.iconHex = iniText(file, prefix + QLatin1String("ico"));
    entry.iconName = iniText(file, prefix + QLatin1String("ico_name"));
    entry.name = decodeGbk(iniText(file, prefix + QLatin1String("name")));
    entry.powerState = iniText(file, prefix + QLatin1String("desktop_power_statue"));
    entry.serverId = iniText(file, prefix + QLatin1String("ServerId"));
    return entry;
}

// Values of key + "0", key + "1", ... in group, up to the first missing or empty one.
static QStringList numberedValues(const QSettings &file, const QString &group, const QString &key)
{
    QStringList values;
    for (int n = 0;; ++n) {
        const QString value = iniText(file, group + QLatin1Char('/') + key + QString::number(n));
        if (value.isEmpty())
            return values;
        values.append(value);
    }
}

static QList<AppListEntry> entriesOf(const QSettings &file, const QString &appListGroup)
{
    QList<AppListEntry> entries;
    if (appListGroup.isEmpty())
        return entries; // "/APP0" would read the file's general section
    const QStringList groups = numberedValues(file, appListGroup, QStringLiteral("APP"));
    for (const QString &group : groups)
        entries.append(readEntry(file, group));
    return entries;
}

AppListFile readAppListFile(const QString &path)
{
    const QSettings file(path, QSettings::IniFormat);
    AppListFile list;
    const QStringList folderGroups = numberedValues(file, QStringLiteral("DirList"), QStringLiteral("DIR"));
    for (const QString &group : folderGroups) {
        if (group == QLatin1String("DIR_Null"))
            continue;
        AppListFolderGroup folder;
        folder.group = group;
        folder.appListGroup = iniText(file, group + QLatin1String("/applist"));
        folder.id = iniText(file, group + QLatin1String("/id"));
        folder.name = decodeGbk(iniText(file, group + QLatin1String("/name")));
        list.folders.append(folder);
        list.folderEntries.append(entriesOf(file, folder.appListGroup));
    }
    list.topLevel = entriesOf(file, QStringLiteral("AppList_NULL"));
    return list;
}

QList<AppListEntry> readFolderEntries(const QString &path, const QString &appListGroup)
{
    const QSettings file(path, QSettings::IniFormat);
    return entriesOf(file, appListGroup);
}
