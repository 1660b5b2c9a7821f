/*
 * Resolves host names synchronously and keeps only the IPv4 answers; the last one in the
 * resolver's order wins.
 */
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

QString resolveHostAddress(const QString &host, QString *error)
{
    const QHostInfo info = QHostInfo::fromName(host);
    const QString address = lastIpv4Address(info.addresses());
    if (address.isEmpty()) {
        *error = info.error() != QHostInfo::NoError ? info.errorString() : QStringLiteral("no IPv4 address");
        qCWarning(lcPlatform) << "cannot resolve" << host << ":" << *error;
    }
    return address;
}
