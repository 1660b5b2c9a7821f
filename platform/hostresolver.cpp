#include "platform/hostresolver.h"

#include "app/logging.h"

#include <QHostInfo>

QString lastIpv4Address(const QList<QHostAddress> &addresses)
{
    QString last;
    for (const QHostAddress &address : addresses) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            last = address.toString();
    }
    return last;
}

void resolveHost(const QString &host, QObject *context,
    std::function<void(const QString &address, const QString &error)> done)
{
    QHostInfo::lookupHost(host, context, [host, done](const QHostInfo &info) {
        const QString address = lastIpv4Address(info.addresses());
        if (address.isEmpty()) {
            const QString reason
                = info.error() != QHostInfo::NoError ? info.errorString() : QStringLiteral("no IPv4 address");
            qCWarning(lcPlatform) << "cannot resolve" << host << ":" << reason;
            done(QString(), reason);
            return;
        }
        done(address, QString());
    });
}
