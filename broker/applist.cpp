/*
 * Turns an application list reply, read as INI, into folder groups and entries, and those into row
 * records for the window. parseAppList walks the DIRn values of DirList, reads each folder group
 * once and each app-list group once, then reads the APPn entries of AppList_NULL as the top level.
 * Entries keep iconHex as a view into the body, so the body travels with them. folderRow and
 * entryRow turn what was read into pixinfo rows, with icon paths checked by isPlainFileName.
 */
#include "broker/applist.h"

#include "app/logging.h"
#include "codec/codec.h"
#include "platform/safefile.h"

#include <QFile>
#include <QSet>
#include <QTextCodec>

QString decodeGbk(const QByteArray &bytes)
{
    QTextCodec *codec = QTextCodec::codecForName("GBK");
    // Without a GBK codec, each byte becomes one character, so a name still shows, undecoded,
    // instead of failing.
    return codec ? codec->toUnicode(bytes) : QString::fromLatin1(bytes);
}

bool decodeIconHex(const QByteArray &hex, QByteArray *bytes)
{
    return hexPairsToBytes(hex, bytes);
}

static AppListEntry readEntry(const IniReply &file, const QByteArray &group)
{
    AppListEntry entry;
    entry.group = QString::fromLatin1(group);
    entry.appId = file.text(group, "app_id");
    // A view rather than a copy: it points into the reply's bytes, which is why AppListFile keeps
    // body.
    entry.iconHex = file.view(group, "ico");
    entry.iconName = file.text(group, "ico_name");
    entry.name = decodeGbk(file.view(group, "name"));
    entry.powerState = file.text(group, "desktop_power_statue");
    entry.serverId = file.text(group, "ServerId");
    return entry;
}

// Values of key + "0", key + "1", ... in group, up to the first missing or empty one.
static QList<QByteArray> numberedValues(const IniReply &file, const QByteArray &group, const QByteArray &key)
{
    QList<QByteArray> values;
    // Counting starts at 0 and stops at the first gap: APP0, APP1, APP3 give two values, and an
    // empty APP0 gives none.
    for (int n = 0;; ++n) {
        const QByteArray value = file.value(group, key + QByteArray::number(n));
        if (value.isEmpty())
            return values;
        values.append(value);
    }
}

static QList<AppListEntry> entriesOf(const IniReply &file, const QByteArray &appListGroup)
{
    QList<AppListEntry> entries;
    const QList<QByteArray> groups = numberedValues(file, appListGroup, "APP");
    entries.reserve(groups.size());
    for (const QByteArray &group : groups)
        entries.append(readEntry(file, group));
    return entries;
}

AppListFile parseAppList(const QByteArray &body)
{
    AppListFile list;
    // Only the entries are kept: the reader's index of the whole reply goes as soon as they are read.
    list.body = body;
    const IniReply file(body);
    QSet<QByteArray> seenFolders;
    QSet<QByteArray> seenAppLists;
    const QList<QByteArray> folderGroups = numberedValues(file, "DirList", "DIR");
    for (const QByteArray &group : folderGroups) {
        // DIR_Null names no folder, so it gets no row and no entries.
        if (group == "DIR_Null")
            continue;
        if (seenFolders.contains(group)) {
            qCWarning(lcBroker) << "folder group named twice, shown once:" << group;
            continue;
        }
        seenFolders.insert(group);
        AppListFolderGroup folder;
        folder.group = QString::fromLatin1(group);
        const QByteArray appListGroup = file.value(group, "applist");
        folder.appListGroup = QString::fromLatin1(appListGroup);
        folder.id = file.text(group, "id");
        folder.name = decodeGbk(file.view(group, "name"));
        list.folders.append(folder);
        // Each folder still gets its own record, but shared entries are read only once: if DIR0=F
        // and DIR1=G both name applist A, that makes two folders and one copy of A's entries.
        if (!seenAppLists.contains(appListGroup)) {
            seenAppLists.insert(appListGroup);
            list.folderEntries.append(entriesOf(file, appListGroup));
        }
    }
    // Read after the folders, so folderEntries and topLevel never interleave.
    list.topLevel = entriesOf(file, "AppList_NULL");
    return list;
}

static QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // An unreadable file gives empty bytes, which parse to a list with no folders and no entries.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

AppListFile readAppListFile(const QString &path)
{
    return parseAppList(fileBytes(path));
}

QList<AppListEntry> readFolderEntries(const QString &path, const QString &appListGroup)
{
    const IniReply file(fileBytes(path));
    QList<AppListEntry> entries = entriesOf(file, appListGroup.toLatin1());
    // The icon texts point into the reply, which ends here; a folder view needs none of them.
    for (AppListEntry &entry : entries)
        entry.iconHex.clear();
    return entries;
}

QString entryIconPath(const QString &iconName, const QString &sharedFolder)
{
    // An empty name is refused silently; any other name that is not a plain file name is logged.
    if (!isPlainFileName(iconName)) {
        if (!iconName.isEmpty())
            qCWarning(lcBroker) << "refused icon name" << iconName;
        return QString();
    }
    // sharedFolder ends with "/", so "/s/" and "a.ico" give "/s/a.ico".
    return sharedFolder + iconName;
}

pixinfo folderRow(const AppListFolderGroup &group, const QString &bundlePicture, AppFolder *folder)
{
    const bool plain = isPlainFileName(group.group);
    if (!plain)
        qCWarning(lcBroker) << "refused folder group name" << group.group;
    // A plain group name F gives the relative path "F.bmp".
    folder->iconPath = plain ? group.group + QStringLiteral(".bmp") : bundlePicture;
    folder->appListGroup = group.appListGroup;
    folder->name = group.name;
    pixinfo row;
    // The row keeps an empty powerState and serverId, and folder stays at -1 until the caller sets
    // it.
    row.appId = group.id;
    row.iconPath = folder->iconPath;
    row.text = group.name;
    row.name = group.name;
    return row;
}

pixinfo entryRow(const AppListEntry &entry, const QString &sharedFolder)
{
    pixinfo row;
    row.appId = entry.appId;
    row.iconPath = entryIconPath(entry.iconName, sharedFolder);
    row.text = entry.name;
    row.name = entry.name;
    row.powerState = entry.powerState;
    row.serverId = entry.serverId;
    return row;
}
