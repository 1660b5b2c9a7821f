#include "profiles/serverstore.h"

#include "app/logging.h"
#include "codec/codec.h"
#include "platform/safefile.h"
#include "platform/sharedfolder.h"

#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>

QString serverStorePath()
{
    return sharedFilePath(QStringLiteral("Serverset.conf"));
}

QString decodeStoredPassword(const QString &stored)
{
    if (stored.isEmpty())
        return QString();
    QByteArray bytes = laxBase64Decode(stored.toUtf8());
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return QString::fromUtf8(bytes);
}

QString encodeStoredPassword(const QString &password)
{
    return QString::fromLatin1(password.toUtf8().toBase64());
}

QList<ServerInfo> loadServerStore(const QString &path)
{
    QList<ServerInfo> list;
    const QSettings store(path, QSettings::IniFormat);
    const int count = store.value(QStringLiteral("ServerCount/Count")).toInt();
    for (int i = 0; i < count; ++i) {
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
        list.append(info);
    }
    qCDebug(lcProfiles) << "loaded" << list.size() << "profiles from" << path;
    return list;
}

bool saveServerStore(const QList<ServerInfo> &list, QString *error, const QString &path)
{
    // QSettings writes the new store beside the old one; the finished file then replaces it.
    QTemporaryFile finished(QFileInfo(path).absolutePath() + QLatin1String("/.Serverset.XXXXXX.conf"));
    if (!finished.open()) {
        if (error)
            *error = finished.errorString();
        qCWarning(lcProfiles) << "cannot save the profiles:" << finished.errorString();
        return false;
    }
    finished.close();
    {
        QSettings store(finished.fileName(), QSettings::IniFormat);
        store.clear();
        for (int i = 0; i < list.size(); ++i) {
            const ServerInfo &info = list.at(i);
            store.beginGroup(QStringLiteral("Server") + QString::number(i));
            store.setValue(QStringLiteral("Server"), info.server);
            store.setValue(QStringLiteral("Port"), info.port);
            store.setValue(QStringLiteral("UserName"), info.userName);
            store.setValue(QStringLiteral("UserPassword"), encodeStoredPassword(info.userPassword));
            store.setValue(QStringLiteral("Domain"), info.domain);
            store.setValue(QStringLiteral("Resolution"), info.resolution);
            store.setValue(QStringLiteral("depth"), info.depth);
            store.setValue(QStringLiteral("savenamepwd"), info.saveNamePwd);
            store.endGroup();
        }
        store.setValue(QStringLiteral("ServerCount/Count"), QString::number(list.size()));
        store.sync();
        if (store.status() != QSettings::NoError) {
            if (error)
                *error = QStringLiteral("the profile store cannot be written");
            qCWarning(lcProfiles) << "cannot save the profiles to" << path;
            return false;
        }
    }
    const QString finishedPath = finished.fileName();
    finished.setAutoRemove(false);
    return replaceFileWith(finishedPath, path, error);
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
