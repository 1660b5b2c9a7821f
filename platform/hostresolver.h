#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>

// The text of the last IPv4 address of the list (the address a launch connects to), or an empty
// text when the list holds none.
QString lastIpv4Address(const QList<QHostAddress> &addresses);

// Resolves a host name to its last IPv4 address, waiting for the answer: call it off the window's
// thread. An empty result comes with the resolver's reason in error.
QString resolveHostAddress(const QString &host, QString *error);
