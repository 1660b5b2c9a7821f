#pragma once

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
};

// One folder of the application list.
struct AppFolder
{
    QString iconPath; // the folder's icon file
    QString appListGroup; // group that lists the folder's entries
};

// An entry group of the application list file, as read.
struct AppListEntry
{
    QString group;
    QString appId;
    QString iconHex; // the icon file, two hexadecimal digits per byte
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
    QList<AppListFolderGroup> folders; // DIRn order, "DIR_Null" skipped
    QList<AppListEntry> folderEntries; // the entries of every folder, folder by folder
    QList<AppListEntry> topLevel; // AppList_NULL in APPn order
};

// Reads the application list reply file, each value literally as the broker wrote it (names one
// character per GBK byte). Lists end at the first missing or empty DIRn / APPn.
AppListFile readAppListFile(const QString &path);

// The entries that a folder's app-list group names, in APPn order.
QList<AppListEntry> readFolderEntries(const QString &path, const QString &appListGroup);

// A text that the INI reader delivered one character per byte, decoded from GBK.
QString decodeGbk(const QString &bytesAsText);

// The icon's bytes from its hexadecimal text; false for a text that is not hexadecimal.
bool decodeIconHex(const QString &hex, QByteArray *bytes);
