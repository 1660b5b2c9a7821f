/*
 * Builds the text of each broker request URL from a BrokerLogin, and checks the profile and config
 * values those URLs rest on. commandStart produces the shared head with page, command, language,
 * user and secret. Each builder then appends its command's literal parameters and encoded values.
 * brokerUrl parses the resulting text tolerantly.
 */
#include "broker/requesturls.h"

#include <QStringBuilder>

QString brokerAddress(const QString &typed)
{
    if (typed.startsWith(QLatin1String("https://")) || typed.contains(QLatin1String("http://")))
        return typed;
    return QStringLiteral("http://") + typed;
}

QString queryValue(const QString &value)
{
    // toPercentEncoding keeps only unreserved characters, so "a&b" becomes "a%26b"; its output is
    // ASCII, hence fromLatin1.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QUrl brokerUrl(const QString &text)
{
    return QUrl(text, QUrl::TolerantMode);
}

bool isPlainAgentPage(const QString &page)
{
    for (const QChar c : page) {
        // Other_Control catches characters such as NUL or ESC that isSpace does not.
        if (c == QLatin1Char('?') || c == QLatin1Char('#') || c.isSpace()
            || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

bool isPortNumber(const QString &port)
{
    // The five-character cap keeps toInt far from overflow; the digit check rejects signs and
    // blanks, and the range check drops "0" and "70000".
    if (port.isEmpty() || port.size() > 5)
        return false;
    for (const QChar c : port) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    const int number = port.toInt();
    return number >= 1 && number <= 65535;
}

static QString commandStart(const BrokerLogin &login, const QString &page, const QString &command)
{
    // Fixed order: page, CMD, Language=EN, then User and PWD, each value encoded; the address
    // already carries its scheme.
    return login.address % QLatin1Char(':') % login.port % QLatin1Char('/') % page % QLatin1String("?CMD=")
        % command % QLatin1String("&Language=EN&User=") % queryValue(login.user) % QLatin1String("&PWD=")
        % queryValue(login.secret);
}

QString probeUrl(const QString &address, const QString &port)
{
    return address % QLatin1Char(':') % port % QLatin1String("/config.txt");
}

QString appListUrlDesktop(const BrokerLogin &login)
{
    return commandStart(login, login.agentPage, QStringLiteral("GETAppList")) % QLatin1String("&Domain=")
        % queryValue(login.domain) % QLatin1String("&AuthFlag=&AuthType=0&Policy=1,n,n,y,n");
}

QString appListUrlApplication(const BrokerLogin &login)
{
    // " HTTP/1.1" belongs to the last parameter's text; the tolerant parser sends it as "%20HTTP/1.1".
    return commandStart(login, login.agentPage, QStringLiteral("GETAppList"))
        % QLatin1String("&AuthFlag=&AuthType=0&Policy=1,n,n,y,n HTTP/1.1");
}

QString launchUrlDesktop(const BrokerLogin &login, const QString &appId)
{
    return commandStart(login, login.agentPage, QStringLiteral("GETApplication")) % QLatin1String("&Domain=")
        % queryValue(login.domain) % QLatin1String("&Auth_Flag=null&AppID=") % queryValue(appId)
        % QLatin1String("&Computer=Mac&Finger=M7F31C0A2");
}

QString launchUrlApplication(const BrokerLogin &login, const QString &appId)
{
    // Unlike the other launch and list commands, this uses the fixed page RODIDUDO.xgi instead of
    // login.agentPage, and sends no Domain.
    return commandStart(login, QStringLiteral("RODIDUDO.xgi"), QStringLiteral("GETApplication"))
        % QLatin1String("&AuthFlag=&AuthType=0&AppID=") % queryValue(appId)
        % QLatin1String("&Computer=Mac&Finger=M9b03f1e");
}

QString powerOperateUrl(
    const BrokerLogin &login, const QString &serverId, const QString &desktopId, const QString &operation)
{
    // operation goes in without encoding, unlike every other value here.
    return commandStart(login, login.agentPage, QStringLiteral("PowerOperate")) % QLatin1String("&Domain=")
        % queryValue(login.domain) % QLatin1String("&AuthFlag=&AuthType=0&SvrId=") % queryValue(serverId)
        % QLatin1String("&DesktopId=") % queryValue(desktopId) % QLatin1String("&Operation=") % operation;
}
