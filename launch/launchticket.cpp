/*
 * Turns a launch reply into a command for the session program. parseLaunchTicket reads the raw
 * values, and checkLaunchTicket refuses an ungranted ticket, an unknown type or a missing address,
 * decodes the scrambled logins and refuses values that would add options or remote shell switches.
 * prepareLaunch then resolves the host and sets the target. sessionCommand builds the argument
 * list from a prepared launch and the client's context, so it must only run on a launch whose
 * refusal is None.
 */
#include "launch/launchticket.h"

#include "app/logging.h"
#include "broker/logmask.h"
#include "broker/replyfile.h"
#include "codec/ticketcodec.h"
#include "platform/hostresolver.h"

#include <QFile>

LaunchTicket parseLaunchTicket(const QByteArray &replyBody)
{
    // Read literally, like the application list: a quote or a semicolon inside a value is text.
    const IniReply file(replyBody);
    LaunchTicket ticket;
    ticket.result = file.text("result", "result");
    ticket.appId = file.text("Application", "App_id");
    ticket.serverAddress = file.text("Server", "Server_address");
    ticket.loginUser = file.text("Server", "Login_user");
    ticket.loginPassword = file.text("Server", "Login_password");
    ticket.loginDomain = file.text("Server", "Login_domain");
    ticket.velShellPath = file.text("Server", "VelShellPath");
    ticket.serverIpType = file.text("Server", "ServerIPType");
    ticket.sessionId = file.text("Farm", "SessionID");
    ticket.sessionTtl = file.text("Farm", "SessionTTL");
    return ticket;
}

LaunchTicket readLaunchTicket(const QString &replyFilePath)
{
    QFile file(replyFilePath);
    // An unreadable file is parsed as an empty body, so result is empty and checkLaunchTicket
    // later refuses the ticket as NotGranted.
    return parseLaunchTicket(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
}

static bool isControl(QChar c)
{
    // Wider than control characters alone: format characters and line and paragraph separators
    // count too, since any of them could break the remote shell argument.
    const QChar::Category category = c.category();
    return category == QChar::Other_Control || category == QChar::Other_Format
        || category == QChar::Separator_Line || category == QChar::Separator_Paragraph;
}

static bool isPlainId(const QString &value)
{
    for (const QChar c : value) {
        // Any whitespace is refused here, not just a plain blank, so an id always stays a single
        // word once joined into the shell argument.
        if (c.isSpace() || isControl(c) || c == QLatin1Char('"') || c == QLatin1Char('\''))
            return false;
    }
    return true;
}

// A path may hold blanks (program folders do), but never where the remote shell would see a switch.
static bool isPlainShellPath(const QString &path)
{
    for (int i = 0; i < path.size(); ++i) {
        const QChar c = path.at(i);
        if (isControl(c) || c == QLatin1Char('"'))
            return false;
        // Only a blank followed by "/" and a letter is refused: "C:\Program Files\x" passes, while
        // "C:\x /Q" is refused because the remote shell would read " /Q" as a switch.
        if (c.isSpace() && i + 2 < path.size() && path.at(i + 1) == QLatin1Char('/')
            && path.at(i + 2).isLetter())
            return false;
    }
    return true;
}

QString unsafeShellValue(const LaunchTicket &ticket, const QString &shell)
{
    // The ids are checked in this order and the shell path last, so the name reported is the first
    // offending value.
    const QPair<const char *, const QString *> ids[]
        = {{"App_id", &ticket.appId}, {"ServerIPType", &ticket.serverIpType},
            {"SessionTTL", &ticket.sessionTtl}, {"SessionID", &ticket.sessionId}};
    for (const auto &id : ids) {
        if (!isPlainId(*id.second))
            return QLatin1String(id.first);
    }
    return isPlainShellPath(shell) ? QString() : QStringLiteral("VelShellPath");
}

bool isSafeUserName(const QString &user)
{
    return !user.startsWith(QLatin1Char('-'));
}

bool splitServerAddress(const QString &serverAddress, QString *host, int *port)
{
    // "host:3389" gives host and 3389, while "host" and ":3389" give false. "host:abc" gives port
    // 0, and "a:1:2" gives host "a" and port 1, because pieces after the second are ignored.
    const QStringList pieces = serverAddress.split(QLatin1Char(':'));
    if (pieces.size() < 2 || pieces.first().isEmpty())
        return false;
    *host = pieces.at(0);
    *port = pieces.at(1).toInt();
    return true;
}

PreparedLaunch checkLaunchTicket(const LaunchTicket &ticket, const QString &type)
{
    using Refusal = PreparedLaunch::Refusal;
    PreparedLaunch launch;
    launch.type = type;
    launch.ticket = ticket;
    // Refusals are checked in order, grant, then type, then address, and nothing is decoded until
    // all three pass.
    if (!ticket.granted()) {
        launch.refusal = Refusal::NotGranted;
        return launch;
    }
    const bool desktop = type == QLatin1String("Desktop");
    if (!desktop && type != QLatin1String("Application")) {
        launch.refusal = Refusal::UnknownType;
        return launch;
    }
    if (!splitServerAddress(ticket.serverAddress, &launch.host, &launch.port)) {
        launch.refusal = Refusal::NoAddress;
        return launch;
    }

    SessionValues &values = launch.values;
    // The scrambled values are taken as Latin-1 bytes and decoded from hex, and the result is read
    // as UTF-8.
    values.login.user = QString::fromUtf8(decodeTicketHex(ticket.loginUser.toLatin1()));
    values.login.password = QString::fromUtf8(decodeTicketHex(ticket.loginPassword.toLatin1()));
    if (desktop) {
        // Only a desktop launch decodes the domain, and only an application launch decodes the
        // shell, so the field of the other type stays empty.
        values.login.domain = QString::fromUtf8(decodeTicketHex(ticket.loginDomain.toLatin1()));
        // rdesktop2 takes the user name as an operand: one that starts with "-" would be options.
        if (!isSafeUserName(values.login.user)) {
            qCWarning(lcLaunch) << "refused ticket: its user name starts with \"-\"";
            // The launch is still returned with its decoded values, so callers must look at
            // refusal and not only at the values.
            launch.refusal = Refusal::UnsafeValue;
        }
    } else {
        values.shell = QString::fromUtf8(decodeTicketBase64(ticket.velShellPath.toLatin1()));
        const QString unsafe = unsafeShellValue(ticket, values.shell);
        if (!unsafe.isEmpty()) {
            qCWarning(lcLaunch) << "refused ticket: its" << unsafe
                                << "would add switches to the remote shell";
            launch.refusal = Refusal::UnsafeValue;
        }
    }
    return launch;
}

PreparedLaunch prepareLaunch(const QByteArray &body, const QString &type)
{
    const LaunchTicket ticket = parseLaunchTicket(body);
    qCDebug(lcLaunch) << "launch result" << ticket.result;
    PreparedLaunch launch = checkLaunchTicket(ticket, type);
    if (launch.refusal != PreparedLaunch::Refusal::None)
        return launch;

    // Reached only for a ticket that passed every check. When no address comes back, the
    // resolver's reason is left in resolveError.
    const QString address = resolveHostAddress(launch.host, &launch.resolveError);
    if (address.isEmpty()) {
        launch.refusal = PreparedLaunch::Refusal::Unresolved;
        return launch;
    }
    qCDebug(lcLaunch, "ser_ip = %s", qPrintable(address));
    launch.target = address + QLatin1Char(':') + QString::number(launch.port);
    return launch;
}

LaunchCommand rdesktopCommand(const QString &workingDirectory, const DesktopLogin &login,
    const LaunchTicket &ticket, const QString &target)
{
    LaunchCommand command;
    command.program = workingDirectory + QStringLiteral("/vuzedu.app/Contents/MacOS/rdesktop2");
    // The order is fixed: the user name is the operand after "-f", which is why checkLaunchTicket
    // refuses a name that starts with "-".
    command.arguments << QStringLiteral("-u") << QStringLiteral("-f") << login.user << QStringLiteral("-p")
                      << login.password << QStringLiteral("-d") << login.domain;
    // "-y" and the session id are added only when ServerIPType is exactly "2".
    if (ticket.carriesSession())
        command.arguments << QStringLiteral("-y") << ticket.sessionId;
    command.arguments << target;
    return command;
}

QString remoteShellArgument(const ShellSession &session, const LaunchTicket &ticket)
{
    // For example, shell "C:\vs.exe" and App_id "7" start the result as "C:\vs.exe /N:7 /U:...".
    // Each value is joined in as it stands, so unsafeShellValue must already have passed the
    // ticket.
    return session.shell + QStringLiteral(" /N:") + ticket.appId + QStringLiteral(" /U:") + session.logonUser
        + QStringLiteral(" /P:") + session.logonPwd + QStringLiteral(" /T:") + ticket.sessionTtl
        + QStringLiteral(" /S:") + ticket.serverIpType
        + QStringLiteral(" /D:C1D1E1F1H2 /M:I5d2a9b47 /H:0 /I:1 /E:") + ticket.sessionId;
}

LaunchCommand freeRdpCommand(const QString &applicationDirectory, const DesktopLogin &login,
    const QString &resolution, const QString &shellArgument, const LaunchTicket &ticket,
    const QString &target)
{
    LaunchCommand command;
    command.program = applicationDirectory + QStringLiteral("/MacFreeRDP.app/Contents/MacOS/MacFreeRDP");
    command.arguments << QStringLiteral("/u:") + login.user << QStringLiteral("/bpp:16bpp")
                      << QStringLiteral("/size:") + resolution;
    // The load-balance info and "/sec:rdp" exclude each other: a session-carrying ticket gets the
    // first and any other ticket gets the second.
    if (ticket.carriesSession())
        command.arguments << QStringLiteral("/load-balance-info:AGS:") + ticket.sessionId;
    command.arguments << QStringLiteral("/p:") + login.password << QStringLiteral("/shell:") + shellArgument;
    if (!ticket.carriesSession())
        command.arguments << QStringLiteral("/sec:rdp");
    command.arguments << QStringLiteral("/v:") + target;
    return command;
}

LaunchCommand sessionCommand(const PreparedLaunch &launch, const SessionContext &context)
{
    const LaunchTicket &ticket = launch.ticket;
    const SessionValues &values = launch.values;
    qCDebug(lcLaunch) << "target" << launch.target;
    LaunchCommand command;
    // Any type other than "Desktop" takes the MacFreeRDP path. checkLaunchTicket lets only
    // "Application" through as the other type.
    if (launch.type == QLatin1String("Desktop")) {
        command = rdesktopCommand(context.workingDirectory, values.login, ticket, launch.target);
        // The arguments hold the password, so they are logged only through maskedArguments.
        qCDebug(lcLaunch).noquote() << "cmd2 =" << command.program
                                    << maskedArguments(command.arguments).join(QLatin1Char(' '));
        return command;
    }
    qCDebug(lcLaunch, "mydest_shell = %s", qPrintable(values.shell));
    const QString shellArgument
        = remoteShellArgument({values.shell, context.logonUser, context.logonPwd}, ticket);
    command = freeRdpCommand(
        context.applicationDirectory, values.login, context.resolution, shellArgument, ticket, launch.target);
    qCDebug(lcLaunch).noquote() << command.program
                                << maskedArguments(command.arguments).join(QLatin1Char(' '));
    return command;
}
