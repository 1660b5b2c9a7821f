#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Log-safe forms of texts that carry secrets: every value that is a password, its MD5 text or a
// ticket credential is replaced by "****" before a line reaches the log.

// A broker URL, or a text that quotes one (a network error), with its PWD value masked.
QString maskedUrl(const QString &url);

// An INI reply body with the values of credential keys masked.
QByteArray maskedReplyBody(const QByteArray &body);

// A remote-desktop argument list with the ticket's user, password and domain (and the password
// hash inside the remote shell argument) masked.
QStringList maskedArguments(const QStringList &arguments);
