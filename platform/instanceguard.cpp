#include "platform/instanceguard.h"

#include "app/logging.h"

#include <QCryptographicHash>
#include <QLocalSocket>

static const char lockName[] = "vuzedu.lock";

// A name of the local socket that only this folder leads to.
static QString serverName(const QString &folder)
{
    const QByteArray digest = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("velmar-") + QString::fromLatin1(digest.toHex().left(24));
}

InstanceGuard::InstanceGuard(QObject *parent)
    : QObject(parent)
{
    server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = server.nextPendingConnection()) {
            socket->disconnectFromServer();
            socket->deleteLater();
        }
        qCInfo(lcApp) << "another start on the same shared folder asks this client to come forward";
        emit activationRequested();
    });
}

InstanceGuard::~InstanceGuard() = default;

InstanceGuard::Claim InstanceGuard::claim(const QString &folder)
{
    const QString name = serverName(folder);
    auto candidate = std::make_unique<QLockFile>(folder + QLatin1String(lockName));
    // Held for the whole run: only a holder that has died gives the lock up.
    candidate->setStaleLockTime(0);
    if (!candidate->tryLock(0)) {
        if (candidate->error() != QLockFile::LockFailedError) {
            qCWarning(lcApp) << "cannot take the lock in" << folder;
            return Claim::Failed;
        }
        qint64 pid = 0;
        QString host;
        QString application;
        candidate->getLockInfo(&pid, &host, &application);
        qCInfo(lcApp) << "the shared folder" << folder << "is in use by process" << pid;
        QLocalSocket knock;
        knock.connectToServer(name);
        if (!knock.waitForConnected(2000))
            qCInfo(lcApp) << "the running client does not answer:" << knock.errorString();
        knock.disconnectFromServer();
        return Claim::Taken;
    }
    lock = std::move(candidate);
    // Only a holder of the lock gets here: a socket of that name is a left-over of a crash.
    QLocalServer::removeServer(name);
    if (!server.listen(name))
        qCWarning(lcApp) << "a later start cannot reach this client:" << server.errorString();
    qCInfo(lcApp) << "this client holds the shared folder" << folder;
    return Claim::Claimed;
}
