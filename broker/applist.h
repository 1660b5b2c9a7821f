#pragma once

#include "broker/replyfile.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One row of the application list.
struct pixinfo
{
    int index = 0; // position in pixList when the record was appended
    QString appId;
    QString iconPath; // icon file of the row
    QString text; // shown as the row's text
    QString name; // the same decoded name
    QString powerState; // desktop power status "1".."5"
    QString serverId;
    int folder = -1; // for a folder row, its entry in folderList; -1 for every other row
};

// One folder of the application list.
struct AppFolder
{
    QString iconPath; // the folder's icon file
    QString appListGroup; // group that lists the folder's entries
    QString name; // the folder's display name
};

// An entry group of the application list file, as read.
struct AppListEntry
{
    QString group;
    QString appId;
    QByteArray iconHex; // the icon file, two hexadecimal digits per byte (a view into the reply)
    QString iconName; // file name the icon is saved under
    QString name; // display name, decoded from GBK
    QString powerState;
    QString serverId;
};

// A folder group of the application list file, as read.
struct AppListFolderGroup
{
    QString group; // the DIRn value
    QString appListGroup;
    QString id;
    QString name; // display name, decoded from GBK
};

struct AppListFile
{
    QList<AppListFolderGroup> folders; // DIRn order, "DIR_Null" skipped, each group once
    QList<AppListEntry> folderEntries; // the entries of every folder's app-list group, each group once
    QList<AppListEntry> topLevel; // AppList_NULL in APPn order
    QByteArray body; // the reply, whose bytes the entries' iconHex point into
};

// Reads an application list reply (read literally, see IniReply). Lists end at the first missing
// or empty DIRn / APPn. A folder group that several DIRn name is one folder, and an app-list group
// that several folders name is read once, so that a small reply cannot expand into a huge list.
AppListFile parseAppList(const QByteArray &body);

// The same, from the reply file; an unreadable file is an empty list.
AppListFile readAppListFile(const QString &path);

// The entries that a folder's app-list group names, in APPn order.
QList<AppListEntry> readFolderEntries(const QString &path, const QString &appListGroup);

// A text that the INI reader delivered one character per byte, decoded from GBK.
QString decodeGbk(const QByteArray &bytes);

// The icon's bytes from its hexadecimal text; false for a text that is not hexadecimal.
bool decodeIconHex(const QByteArray &hex, QByteArray *bytes);

// Where an entry's icon is saved: the icon name in the shared folder (which ends with "/"). Empty,
// with a warning in the log, for a name that would lead out of that folder; empty for no name.
QString entryIconPath(const QString &iconName, const QString &sharedFolder);

// The folder that a folder group stands for, and the record of its row. Its picture is the group's
// name followed by ".bmp" (a copy of the bundle's folder picture, relative to the working folder);
// a group whose name cannot become a file name shows the bundle's picture itself, with a warning
// in the log. The caller sets the row's folder index.
pixinfo folderRow(const AppListFolderGroup &group, const QString &bundlePicture, AppFolder *folder);

// The record of the row that shows an entry, its icon as entryIconPath gives it. Every row of an
// entry (top level, folder view, rebuilt top level) is made here.
pixinfo entryRow(const AppListEntry &entry, const QString &sharedFolder);
