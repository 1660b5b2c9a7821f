/*
 * Simulates the broker as a plain HTTP server on the loopback address. Each connection's bytes
 * collect in incoming until the head ends; only the request line is then used, classified into a
 * command, and answered from files in the scenario folder when they exist or from the built-in
 * demo otherwise. Configured misbehaviours can delay, drop or spoil an answer before deliver
 * writes it and closes the connection. Every request target goes to stdout and, with a log path,
 * is appended to the log.
 */
#include "brokerserver.h"

#include "inilines.h"

#include <QCryptographicHash>
#include <QDir>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cstdio>

Q_LOGGING_CATEGORY(lcBrokerSim, "velmar.brokersim")

namespace {

// A GET carries everything in its head; anything larger is not one of our clients.
constexpr int maxRequestHead = 64 * 1024;
// 8 * 1024 * 1024 = 8388608 bytes of 'x', the body sent in Oversize mode.
constexpr int oversizeBody = 8 * 1024 * 1024;

// Each line is flushed at once, so a process reading stdout sees it while the server keeps
// running.
void printLine(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Covers each status this file produces: 200, 400, 404, and 500 through the default branch.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    default:
        return "Internal Server Error";
    }
}

// Collects the value of every app_id line in order, duplicates included.
QByteArrayList appIdsIn(const QByteArray &appList)
{
    QByteArrayList ids;
    for (const IniLine &line : parseIniLines(appList)) {
        if (line.key == "app_id")
            ids.append(line.value);
    }
    return ids;
}

} // namespace

BrokerServer::BrokerServer(const BrokerOptions &options, QObject *parent)
    : QObject(parent)
    , options(options)
    , demo(options.type)
{
    connect(&server, &QTcpServer::newConnection, this, &BrokerServer::acceptConnections);
}

// The log is opened in append mode before listening; either failure leaves its message for
// errorString and returns false. The printed port is the one bound, so start(0) reports the port
// the system chose.
bool BrokerServer::start(quint16 port)
{
    if (!options.logPath.isEmpty()) {
        log.setFileName(options.logPath);
        if (!log.open(QIODevice::WriteOnly | QIODevice::Append)) {
            error = QStringLiteral("cannot open log %1: %2").arg(options.logPath, log.errorString());
            return false;
        }
    }
    if (!server.listen(QHostAddress::LocalHost, port)) {
        error = server.errorString();
        return false;
    }
    printLine("listening on " + QByteArray::number(server.serverPort()));
    return true;
}

QString BrokerServer::errorString() const
{
    return error;
}

// An entry in incoming marks a connection still unanswered; the disconnected handler removes it
// and deletes the socket later.
void BrokerServer::acceptConnections()
{
    while (QTcpSocket *socket = server.nextPendingConnection()) {
        incoming.insert(socket, QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            incoming.remove(socket);
            socket->deleteLater();
        });
    }
}

void BrokerServer::readRequest(QTcpSocket *socket)
{
    const auto pending = incoming.find(socket);
    if (pending == incoming.end()) {
        // Already answered: whatever else arrives is of no interest.
        socket->readAll();
        return;
    }
    pending->append(socket->readAll());
    // Both CRLF and bare LF blank lines end the head. Without either, reading waits while at most
    // maxRequestHead bytes have collected: 65536 bytes keep waiting, 65537 get a 400.
    int headEnd = pending->indexOf("\r\n\r\n");
    if (headEnd < 0)
        headEnd = pending->indexOf("\n\n");
    if (headEnd < 0 && pending->size() <= maxRequestHead)
        return;

    // The entry is erased before answering, so bytes arriving later are discarded at the top of
    // this method and anything after the head is never read.
    const QByteArray head = *pending;
    incoming.erase(pending);
    if (headEnd < 0) {
        qCWarning(lcBrokerSim) << "request head too large";
        deliver(socket, {400, {}, false});
        return;
    }
    // A head end was found, so a newline exists and left() takes just the first line.
    QByteArray requestLine = head.left(head.indexOf('\n'));
    if (requestLine.endsWith('\r'))
        requestLine.chop(1);
    handleRequest(socket, requestLine);
}

void BrokerServer::handleRequest(QTcpSocket *socket, const QByteArray &requestLine)
{
    const std::optional<RequestLine> request = parseRequestLine(requestLine);
    if (!request) {
        qCWarning(lcBrokerSim) << "malformed request line" << requestLine;
        deliver(socket, {400, {}, false});
        return;
    }
    logRequest(request->target);

    const RequestTarget target = parseTarget(request->target);
    const Config config = currentConfig();
    const BrokerCommand command = classifyRequest(request->method, target, config.agentPage);

    // Among matching misbehaviours the longest delay wins and the first other mode wins: Delay
    // 200, Delay 500, Http500, Drop give 500 ms and a 500 status.
    int delayMs = 0;
    std::optional<Misbehaviour::Mode> fault;
    for (const Misbehaviour &misbehaviour : qAsConst(options.misbehaviours)) {
        if (!misbehaviour.appliesTo(command))
            continue;
        if (misbehaviour.mode == Misbehaviour::Mode::Delay)
            delayMs = std::max(delayMs, misbehaviour.delayMs);
        else if (!fault)
            fault = misbehaviour.mode;
    }

    Answer reply;
    if (!fault) {
        reply = answer(command, target, config);
    } else {
        switch (*fault) {
        case Misbehaviour::Mode::Drop:
            reply.drop = true;
            break;
        case Misbehaviour::Mode::Http500:
            reply.status = 500;
            break;
        case Misbehaviour::Mode::Oversize:
            reply.body = QByteArray(oversizeBody, 'x');
            break;
        case Misbehaviour::Mode::Empty:
        case Misbehaviour::Mode::Delay:
            break;
        }
    }
    if (reply.drop)
        qCDebug(lcBrokerSim) << "dropping" << request->target << "after" << delayMs << "ms";
    else
        qCDebug(lcBrokerSim) << "answering" << request->target << "with" << reply.status << "and"
                             << reply.body.size() << "bytes after" << delayMs << "ms";

    // With the socket as context, the delayed delivery is skipped if the socket is destroyed
    // first; the answer is captured by value.
    if (delayMs > 0)
        QTimer::singleShot(delayMs, socket, [socket, reply] { deliver(socket, reply); });
    else
        deliver(socket, reply);
}

void BrokerServer::logRequest(const QByteArray &target)
{
    // The target is logged before any fault or credential check, so dropped and refused requests
    // are recorded too.
    if (log.isOpen()) {
        log.write(target + '\n');
        log.flush();
    }
    printLine("request " + target);
}

BrokerServer::Answer BrokerServer::answer(
    BrokerCommand command, const RequestTarget &target, const Config &config)
{
    // Refused credentials still get a 200, with a body per command: an empty list, result=3 for a
    // launch, Result=2 for power.
    switch (command) {
    case BrokerCommand::None:
        return {404, {}, false};
    case BrokerCommand::Config:
        return {200, config.text, false};
    case BrokerCommand::AppList:
        // A refused login sees an empty list.
        if (!credentialsAccepted(target, config))
            return {200, {}, false};
        return {200, scenarioFile(QStringLiteral("applist.ini")).value_or(demo.appList()), false};
    case BrokerCommand::Launch:
        if (!credentialsAccepted(target, config))
            return {200, "[result]\nresult=3\n", false};
        return launchTicket(target.parameters.value("AppID"));
    case BrokerCommand::Power:
        if (!credentialsAccepted(target, config))
            return {200, "[Result]\nResult=2\n", false};
        return powerOperation(target.parameters.value("DesktopId"), target.parameters.value("Operation"));
    }
    return {404, {}, false};
}

BrokerServer::Answer BrokerServer::launchTicket(const QByteArray &appId)
{
    // An id that could leave the scenario folder gets no file of its own.
    const bool safeId = !appId.contains('/') && !appId.contains('\\');
    // Lookup order: launch-<id>.ini, then launch.ini, served as they are; then ticket-<id>.ini,
    // then ticket.ini, passed through scrambleTicket; then the demo ticket for a known id; else
    // result=5. An id with a slash or backslash skips the per-id files.
    const QString id = QString::fromUtf8(appId);
    if (safeId) {
        if (const auto launch = scenarioFile(QStringLiteral("launch-%1.ini").arg(id)))
            return {200, *launch, false};
    }
    if (const auto launch = scenarioFile(QStringLiteral("launch.ini")))
        return {200, *launch, false};
    if (safeId) {
        if (const auto ticket = scenarioFile(QStringLiteral("ticket-%1.ini").arg(id)))
            return {200, scrambleTicket(*ticket), false};
    }
    if (const auto ticket = scenarioFile(QStringLiteral("ticket.ini")))
        return {200, scrambleTicket(*ticket), false};
    if (currentAppIds().contains(appId))
        return {200, scrambleTicket(demoTicket()), false};
    return {200, "[result]\nresult=5\n", false};
}

BrokerServer::Answer BrokerServer::powerOperation(const QByteArray &desktopId, const QByteArray &operation)
{
    // power.ini answers every operation when present. A scenario application list is only
    // searched; otherwise the demo applies the operation. Result=0 means the desktop was found,
    // Result=1 that it was not.
    if (const auto power = scenarioFile(QStringLiteral("power.ini")))
        return {200, *power, false};
    bool found = false;
    if (const auto appList = scenarioFile(QStringLiteral("applist.ini"))) {
        // A scenario's list is served as it stands, so the operation changes nothing in it.
        const QByteArrayList ids = appIdsIn(*appList);
        found = std::any_of(ids.cbegin(), ids.cend(),
            [&desktopId](const QByteArray &appId) { return desktopIdMatches(appId, desktopId); });
    } else {
        found = demo.setDesktopStatus(desktopId, operation);
    }
    return {200, found ? "[Result]\nResult=0\n" : "[Result]\nResult=1\n", false};
}

bool BrokerServer::credentialsAccepted(const RequestTarget &target, const Config &config) const
{
    if (!options.checkCredentials)
        return true;
    // The user must match exactly; which password form is expected depends on the config's type,
    // taken from the served config or options.type.
    if (QString::fromUtf8(target.parameters.value("User")) != options.user)
        return false;
    const QByteArray password = options.password.toUtf8();
    // The application client sends the MD5 of the password, the desktop client the password.
    const QByteArray expected = config.type == "Application"
        ? QCryptographicHash::hash(password, QCryptographicHash::Md5).toHex()
        : password;
    return target.parameters.value("PWD") == expected;
}

BrokerServer::Config BrokerServer::currentConfig() const
{
    // Rebuilt for each request, so edits to the scenario's config.txt take effect without a
    // restart; a null VirtulType or AgentPage falls back to options.type or defaultAgentPage.
    Config config;
    config.text = scenarioFile(QStringLiteral("config.txt")).value_or(demo.configText());
    const QVector<IniLine> lines = parseIniLines(config.text);
    config.type = iniValue(lines, "info", "VirtulType");
    if (config.type.isNull())
        config.type = options.type;
    config.agentPage = iniValue(lines, "info", "AgentPage");
    if (config.agentPage.isNull())
        config.agentPage = defaultAgentPage;
    return config;
}

std::optional<QByteArray> BrokerServer::scenarioFile(const QString &name) const
{
    // An existing empty file yields an empty array, not nullopt, and so still overrides the demo.
    if (options.scenarioDir.isEmpty())
        return std::nullopt;
    QFile file(QDir(options.scenarioDir).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

QByteArrayList BrokerServer::currentAppIds() const
{
    if (const auto appList = scenarioFile(QStringLiteral("applist.ini")))
        return appIdsIn(*appList);
    return demo.appIds();
}

void BrokerServer::deliver(QTcpSocket *socket, const Answer &answer)
{
    // A dropped answer closes the connection with no response; disconnectFromHost waits for
    // written bytes to be sent before closing.
    if (!answer.drop) {
        socket->write("HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonPhrase(answer.status)
            + "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(answer.body.size())
            + "\r\nConnection: close\r\n\r\n");
        socket->write(answer.body);
    }
    socket->disconnectFromHost();
}
