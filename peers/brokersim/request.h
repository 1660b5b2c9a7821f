#pragma once

#include <QByteArray>
#include <QHash>

#include <optional>

// The three parts of an HTTP request line. The target is kept exactly as it was sent.
struct RequestLine
{
    QByteArray method;
    QByteArray target;
    QByteArray version;
};

// The target is everything between the first and the last blank, so a blank the client forgot to
// encode stays inside it. Returns nothing for a line that is not an HTTP request line.
std::optional<RequestLine> parseRequestLine(const QByteArray &line);

// A request target split into its path and its percent-decoded query parameters ('+' is no blank).
struct RequestTarget
{
    QByteArray path;
    QHash<QByteArray, QByteArray> parameters;
};

RequestTarget parseTarget(const QByteArray &target);

// What the broker is asked to do.
enum class BrokerCommand { None, Config, AppList, Launch, Power };

// GETAppList and PowerOperate are served on the agent page, GETApplication on the agent page and on
// the fixed page the application client uses.
BrokerCommand classifyRequest(
    const QByteArray &method, const RequestTarget &target, const QByteArray &agentPage);

// The name a command is known by on the command line: config, GETAppList, GETApplication, PowerOperate.
QByteArray commandName(BrokerCommand command);

// A desktop is addressed by its app_id without the first three characters, read as a decimal number.
bool desktopIdMatches(const QByteArray &appId, const QByteArray &desktopId);
