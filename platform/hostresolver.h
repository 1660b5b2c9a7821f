#pragma once

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

// The text of the last IPv4 address of the list (the address a launch connects to), or an empty
// text when the list holds none.
QString lastIpv4Address(const QList<QHostAddress> &addresses);

// Resolves a host name without blocking the caller's thread; done receives the last IPv4 address,
// or an empty address and the resolver's reason. The callback runs in context's thread and is
// dropped if context is destroyed first.
void resolveHost(const QString &host, QObject *context,
    std::function<void(const QString &address, const QString &error)> done);
