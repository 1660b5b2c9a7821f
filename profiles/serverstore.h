#pragma once

#include "profiles/serverinfo.h"

#include <QList>
#include <QString>

// The profile store, Serverset.conf in the shared folder: an INI file with the group ServerCount
// (key Count) and one group Server0, Server1, ... per profile, passwords in Base64.

QString serverStorePath();

// The profiles of the store in file order; no file, no Count or Count <= 0 give none, and a
// missing group gives a profile with every field empty.
QList<ServerInfo> loadServerStore(const QString &path = serverStorePath());

// Rewrites the whole store from list (owner-only, atomically: a failed or interrupted save leaves
// the previous file as it was). Returns false and the reason when the store cannot be written.
bool saveServerStore(
    const QList<ServerInfo> &list, QString *error = nullptr, const QString &path = serverStorePath());

// The label that names a profile: server + ":" + port.
QString profileLabel(const ServerInfo &info);

// Indexes of the profiles a label names, in list order: "http://" is removed from the label, the
// rest split at ":" into host and port ("https://" stays with the host), and a profile matches
// when its server (without a leading "http://") equals the host and its port equals the port.
QList<int> findProfiles(const QList<ServerInfo> &list, const QString &label);

// A stored password value back to text (empty stays empty; otherwise Base64, then UTF-8).
QString decodeStoredPassword(const QString &stored);
QString encodeStoredPassword(const QString &password);
