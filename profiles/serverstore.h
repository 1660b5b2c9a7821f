#pragma once

#include "profiles/serverinfo.h"

#include <QList>
#include <QString>

// The profile store, Serverset.conf in the shared folder: an INI file with the group ServerCount
// (key Count) and one group Server0, Server1, ... per profile, passwords in Base64. Each profile
// may also carry AutoLogin=yes and LastUsed=yes, which other copies of the client ignore.

QString serverStorePath();

// The profiles of the store in file order; no file, no Count or Count <= 0 give none. Only the
// groups the file really holds below Count are read, so a huge Count costs nothing; a missing
// group is skipped. A damaged file reads as whatever it still holds.
QList<ServerInfo> loadServerStore(const QString &path = serverStorePath());

// Why a save failed, for a message in the user's language (the system's own reason is logged).
enum class StoreSaveError {
    None,
    FolderNotWritable, // no new file can be made beside the store
    FileReadOnly, // the store is read-only and is not replaced behind its owner's back
    WriteFailed, // writing or replacing the store failed
};

// Rewrites the whole store from list (owner-only, atomically: a failed or interrupted save leaves
// the previous file as it was). A profile whose saveNamePwd is "no" is written without user name
// and password. Returns false and the reason when the store cannot be written.
bool saveServerStore(
    const QList<ServerInfo> &list, StoreSaveError *error = nullptr, const QString &path = serverStorePath());

// The label that names a profile: server + ":" + port.
QString profileLabel(const ServerInfo &info);

// Indexes of the profiles a label names, in list order: "http://" is removed from the label, the
// rest split at ":" into host and port ("https://" stays with the host), and a profile matches
// when its server (without a leading "http://") equals the host and its port equals the port.
QList<int> findProfiles(const QList<ServerInfo> &list, const QString &label);

// A stored password value back to text (empty stays empty; otherwise Base64, then UTF-8).
QString decodeStoredPassword(const QString &stored);
QString encodeStoredPassword(const QString &password);

// True when the client logs in to the profile by itself at start: AutoLogin is set and the
// profile remembers a user name and a password.
bool logsInByItself(const ServerInfo &info);

// The profile the client starts on: the last used one when it logs in by itself, else the first
// that does, else the last used one, else the first; -1 for an empty list.
int startProfileIndex(const QList<ServerInfo> &list);

// Makes the profile at index the only one marked as last used.
void markLastUsed(QList<ServerInfo> &list, int index);
