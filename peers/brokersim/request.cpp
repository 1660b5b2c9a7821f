/*
 * Parses an HTTP request line and its target. classifyRequest then maps the method, path and CMD
 * parameter to a broker command. commandName and desktopIdMatches give the names and desktop ids
 * that other parts of the broker share.
 */
#include "request.h"

std::optional<RequestLine> parseRequestLine(const QByteArray &line)
{
    const int first = line.indexOf(' ');
    const int last = line.lastIndexOf(' ');
    // Rejects a line with no blank, a leading blank, or only one blank; "GET /a b HTTP/1.1" keeps
    // "/a b" as its target.
    if (first <= 0 || last == first)
        return std::nullopt;
    RequestLine request {line.left(first), line.mid(first + 1, last - first - 1), line.mid(last + 1)};
    if (request.target.isEmpty() || !request.version.startsWith("HTTP/"))
        return std::nullopt;
    return request;
}

RequestTarget parseTarget(const QByteArray &target)
{
    RequestTarget parsed;
    const int question = target.indexOf('?');
    if (question < 0) {
        parsed.path = target;
        return parsed;
    }
    parsed.path = target.left(question);
    const QList<QByteArray> pairs = target.mid(question + 1).split('&');
    for (const QByteArray &pair : pairs) {
        if (pair.isEmpty())
            continue;
        const int equals = pair.indexOf('=');
        // A parameter without '=' gets a null value.
        const QByteArray name = QByteArray::fromPercentEncoding(equals < 0 ? pair : pair.left(equals));
        const QByteArray value
            = equals < 0 ? QByteArray() : QByteArray::fromPercentEncoding(pair.mid(equals + 1));
        // A repeated parameter keeps its first value.
        if (!parsed.parameters.contains(name))
            parsed.parameters.insert(name, value);
    }
    return parsed;
}

BrokerCommand classifyRequest(
    const QByteArray &method, const RequestTarget &target, const QByteArray &agentPage)
{
    // Only GET is served; any other method is None.
    if (method != "GET")
        return BrokerCommand::None;
    // config.txt is recognised by its path alone; the query is ignored.
    if (target.path == "/config.txt")
        return BrokerCommand::Config;
    const QByteArray command = target.parameters.value("CMD");
    // agentPage has no leading slash, so the default becomes "/velagent/agent.xgi"; the path is
    // compared without percent-decoding.
    const bool onAgentPage = target.path == '/' + agentPage;
    if (onAgentPage && command == "GETAppList")
        return BrokerCommand::AppList;
    if (onAgentPage && command == "PowerOperate")
        return BrokerCommand::Power;
    if ((onAgentPage || target.path == "/RODIDUDO.xgi") && command == "GETApplication")
        return BrokerCommand::Launch;
    return BrokerCommand::None;
}

QByteArray commandName(BrokerCommand command)
{
    switch (command) {
    case BrokerCommand::Config:
        return "config";
    case BrokerCommand::AppList:
        return "GETAppList";
    case BrokerCommand::Launch:
        return "GETApplication";
    case BrokerCommand::Power:
        return "PowerOperate";
    case BrokerCommand::None:
        break;
    }
    // None has no command-line name and yields a null QByteArray.
    return QByteArray();
}

bool desktopIdMatches(const QByteArray &appId, const QByteArray &desktopId)
{
    bool appIdIsNumber = false;
    bool desktopIdIsNumber = false;
    // "VM-1101" gives 1101; since both sides are compared as numbers, desktopId "01101" also
    // matches.
    const qlonglong fromAppId = appId.mid(3).toLongLong(&appIdIsNumber);
    const qlonglong wanted = desktopId.toLongLong(&desktopIdIsNumber);
    return appIdIsNumber && desktopIdIsNumber && fromAppId == wanted;
}
