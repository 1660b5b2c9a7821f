#pragma once

#include <QString>
#include <QUrl>

// Composition of every broker URL: address, ":", port, "/", page, "?CMD=", command and the
// command's parameters, each as the exact text the broker expects. Values (user names, passwords,
// domains, ids) are percent-encoded as query components, so that "&", "#", "+" or "%" in a
// password reach the broker unchanged; the frame's literal texts are kept as they are.

// The address of a broker as typed in a profile: an address that starts with "https://" or
// contains "http://" is used unchanged, anything else gets "http://" in front.
QString brokerAddress(const QString &typed);

// A value encoded for the query: letters, digits, "-._~" stay, everything else is percent-encoded
// (non-ASCII text as its UTF-8 bytes).
QString queryValue(const QString &value);

// The URL object of a composed text, through the tolerant parser.
QUrl brokerUrl(const QString &text);

// An agent page from config.txt that stays a path below the server root: no "?", "#", blank or
// control character, which would move the command's parameters (credentials included) elsewhere.
bool isPlainAgentPage(const QString &page);

// A port text that is a decimal number from 1 to 65535, digits only.
bool isPortNumber(const QString &port);

struct BrokerLogin
{
    QString address; // with its scheme (brokerAddress)
    QString port; // port text as typed
    QString agentPage; // from config.txt
    QString user;
    QString secret; // the typed password (Desktop form) or its MD5 text (Application form)
    QString domain; // Desktop form only
};

QString probeUrl(const QString &address, const QString &port);
QString appListUrlDesktop(const BrokerLogin &login);
QString appListUrlApplication(const BrokerLogin &login);
QString launchUrlDesktop(const BrokerLogin &login, const QString &appId);
QString launchUrlApplication(const BrokerLogin &login, const QString &appId);
QString powerOperateUrl(
    const BrokerLogin &login, const QString &serverId, const QString &desktopId, const QString &operation);
