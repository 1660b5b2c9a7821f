/*
 * Reads and writes the profile store as an INI file through QSettings, and offers the lookups the
 * dialogs run on a profile list. Loading treats ServerCount/Count only as an upper bound: it reads
 * just the ServerN groups present below it, in ascending number, and decodes each Base64 password.
 * Saving writes a complete new file into a temporary file in the store's folder and calls
 * replaceFileWith only after sync reports no error. findProfiles maps a table label back to list
 * indexes, and startProfileIndex, logsInByItself and markLastUsed work on the AutoLogin and
 * LastUsed flags.
 */
#include "profiles/serverstore.h"

#include "app/logging.h"
#include "codec/codec.h"
#include "platform/safefile.h"
#include "platform/sharedfolder.h"

#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>

#include <algorithm>

QString serverStorePath()
{
    return sharedFilePath(QStringLiteral("Serverset.conf"));
}

QString decodeStoredPassword(const QString &stored)
{
    if (stored.isEmpty())
        return QString();
    // The decoded bytes are cut at the first NUL, so a value that decodes to "abc", a NUL byte and
    // "xyz" reads back as "abc".
    QByteArray bytes = laxBase64Decode(stored.toUtf8());
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return QString::fromUtf8(bytes);
}

QString encodeStoredPassword(const QString &password)
{
    // The UTF-8 bytes are encoded, so "pw" is stored as "cHc=" and decodeStoredPassword turns it
    // back into "pw".
    return QString::fromLatin1(password.toUtf8().toBase64());
}

// The numbers of the profile groups the store holds below count, in ascending order. Only the
// names the saver writes count ("Server" and a decimal number without leading zeros).
static QList<int> profileGroupNumbers(const QSettings &store, int count)
{
    QList<int> numbers;
    const QString prefix = QStringLiteral("Server");
    const QStringList groups = store.childGroups();
    for (const QString &group : groups) {
        if (!group.startsWith(prefix))
            continue;
        const QString digits = group.mid(prefix.size());
        bool isNumber = false;
        const int number = digits.toInt(&isNumber);
        // The round-trip check rejects a name such as "Server01": toInt reads it as 1, but
        // QString::number(1) is "1", so it is not a name the saver writes. Numbers at or above
        // Count are dropped as well.
        if (isNumber && number >= 0 && number < count && digits == QString::number(number))
            numbers.append(number);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

QList<ServerInfo> loadServerStore(const QString &path)
{
    QList<ServerInfo> list;
    const QSettings store(path, QSettings::IniFormat);
    // A missing or non-numeric Count reads as 0, which leaves numbers empty and so the list empty.
    const int count = store.value(QStringLiteral("ServerCount/Count")).toInt();
    // Count is not trusted for more than the groups the file really holds.
    const QList<int> numbers = profileGroupNumbers(store, count);
    if (numbers.size() < count)
        qCWarning(lcProfiles) << "the store names" << count << "profiles but holds" << numbers.size();
    // Gaps are skipped. With Count=3 and only Server0 and Server2 present, two profiles load at
    // list indexes 0 and 1, and the next save writes them as Server0 and Server1.
    for (int i : numbers) {
        const QString group = QStringLiteral("Server") + QString::number(i) + QLatin1Char('/');
        auto text = [&](const char *key) { return store.value(group + QLatin1String(key)).toString(); };
        ServerInfo info;
        info.server = text("Server");
        info.port = text("Port");
        info.userName = text("UserName");
        info.userPassword = decodeStoredPassword(text("UserPassword"));
        info.domain = text("Domain");
        info.resolution = text("Resolution");
        info.depth = text("depth");
        info.saveNamePwd = text("savenamepwd");
        // Only the exact text "yes" sets a flag. A missing key reads as empty and leaves the flag
        // false.
        info.autoLogin = text("AutoLogin") == QLatin1String("yes");
        info.lastUsed = text("LastUsed") == QLatin1String("yes");
        list.append(info);
    }
    qCDebug(lcProfiles) << "loaded" << list.size() << "profiles from" << path;
    return list;
}

bool saveServerStore(const QList<ServerInfo> &list, StoreSaveError *error, const QString &path)
{
    auto fail = [error](StoreSaveError reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (error)
        *error = StoreSaveError::None;
    // QSettings writes the new store beside the old one; the finished file then replaces it.
    QTemporaryFile finished(QFileInfo(path).absolutePath() + QLatin1String("/.Serverset.XXXXXX.conf"));
    if (!finished.open()) {
        qCWarning(lcProfiles) << "cannot save the profiles:" << finished.errorString();
        return fail(StoreSaveError::FolderNotWritable);
    }
    // The file is closed at once so QSettings can open it by name. The QTemporaryFile object keeps
    // that name and deletes the file on each early return below.
    finished.close();
    {
        QSettings store(finished.fileName(), QSettings::IniFormat);
        // clear() drops anything QSettings read from the fresh file, so the store holds only what
        // this loop writes.
        store.clear();
        for (int i = 0; i < list.size(); ++i) {
            const ServerInfo &info = list.at(i);
            // A profile that does not remember credentials keeps none on disk.
            const bool forgets = info.saveNamePwd == QLatin1String("no");
            store.beginGroup(QStringLiteral("Server") + QString::number(i));
            store.setValue(QStringLiteral("Server"), info.server);
            store.setValue(QStringLiteral("Port"), info.port);
            store.setValue(QStringLiteral("UserName"), forgets ? QString() : info.userName);
            store.setValue(QStringLiteral("UserPassword"),
                forgets ? QString() : encodeStoredPassword(info.userPassword));
            store.setValue(QStringLiteral("Domain"), info.domain);
            store.setValue(QStringLiteral("Resolution"), info.resolution);
            store.setValue(QStringLiteral("depth"), info.depth);
            store.setValue(QStringLiteral("savenamepwd"), info.saveNamePwd);
            // A flag is written only when it is set. A false flag therefore leaves no key, which
            // the loader reads back as false.
            if (info.autoLogin)
                store.setValue(QStringLiteral("AutoLogin"), QStringLiteral("yes"));
            if (info.lastUsed)
                store.setValue(QStringLiteral("LastUsed"), QStringLiteral("yes"));
            store.endGroup();
        }
        // Count is list.size(), so every group Server0 to Server(n-1) written above lies below it.
        store.setValue(QStringLiteral("ServerCount/Count"), QString::number(list.size()));
        // sync() writes the temporary file now, and its status decides whether the replace is
        // tried at all.
        store.sync();
        if (store.status() != QSettings::NoError) {
            qCWarning(lcProfiles) << "cannot save the profiles to" << path;
            return fail(StoreSaveError::WriteFailed);
        }
    }
    const QString finishedPath = finished.fileName();
    // Auto-removal is turned off before the replace, because the finished file is meant to become
    // the store itself.
    finished.setAutoRemove(false);
    QString reason;
    if (replaceFileWith(finishedPath, path, &reason))
        return true;
    qCWarning(lcProfiles) << "cannot replace the store" << path << ":" << reason;
    const QFileInfo existing(path);
    // A failed replace is reported as FileReadOnly only when the store exists and its owner lacks
    // write permission. Any other failure, including a missing store, is reported as WriteFailed.
    const bool readOnly = existing.isFile() && !(existing.permissions() & QFile::WriteOwner);
    return fail(readOnly ? StoreSaveError::FileReadOnly : StoreSaveError::WriteFailed);
}

QString profileLabel(const ServerInfo &info)
{
    return info.server + QLatin1Char(':') + info.port;
}

QList<int> findProfiles(const QList<ServerInfo> &list, const QString &label)
{
    QList<int> matches;
    QString text = QString(label).remove(QStringLiteral("http://"));
    // A broker used over TLS keeps its "https://" in the server text; its ":" is not a separator.
    const QString secure = QStringLiteral("https://");
    const bool isSecure = text.startsWith(secure);
    if (isSecure)
        text = text.mid(secure.size());
    const QStringList parts = text.split(QLatin1Char(':'));
    // A label with more than one ":" (a server typed with its port) names no profile.
    if (parts.size() != 2)
        return matches;
    const QString host = isSecure ? secure + parts.at(0) : parts.at(0);
    const QString port = parts.at(1);
    for (int i = 0; i < list.size(); ++i) {
        QString server = list.at(i).server;
        if (server.contains(QLatin1String("http://")))
            server = server.mid(7);
        if (server == host && list.at(i).port == port)
            matches.append(i);
    }
    return matches;
}

bool logsInByItself(const ServerInfo &info)
{
    // All four conditions must hold, so a profile with AutoLogin set but no stored password is not
    // started by itself.
    return info.autoLogin && info.saveNamePwd == QLatin1String("yes") && !info.userName.isEmpty()
        && !info.userPassword.isEmpty();
}

int startProfileIndex(const QList<ServerInfo> &list)
{
    if (list.isEmpty())
        return -1;
    // Returns the index of the first profile that passes test, or -1 when none does.
    auto first = [&list](auto &&test) {
        const auto found = std::find_if(list.cbegin(), list.cend(), test);
        return found == list.cend() ? -1 : int(found - list.cbegin());
    };
    const int lastUsed = first([](const ServerInfo &info) { return info.lastUsed; });
    if (lastUsed >= 0 && logsInByItself(list.at(lastUsed)))
        return lastUsed;
    const int automatic = first(logsInByItself);
    if (automatic >= 0)
        return automatic;
    // For example, with LastUsed on index 2 lacking credentials and a complete AutoLogin profile
    // at index 4, the result is 4. With neither flag set anywhere, the result is 0.
    return lastUsed >= 0 ? lastUsed : 0;
}

void markLastUsed(QList<ServerInfo> &list, int index)
{
    // An index outside the list, such as -1, clears the flag on every profile.
    for (int i = 0; i < list.size(); ++i)
        list[i].lastUsed = i == index;
}
