// A launch reply as the broker may send it, through the ticket reader and both command builders.
// Once the client has accepted a ticket, the argument lists keep their shape: no value begins with
// "-" where rdesktop2 expects a value after an option that takes none, and no value adds a switch
// (a blank, "/" and a letter) to the remote shell argument or breaks it with a quote or a control
// character. The values are taken twice: decoded as the client decodes them, and as they stand,
// since the cipher is invertible and a broker can make any decoded value.
#include "codec/ticketcodec.h"
#include "fuzz/fuzzinput.h"
#include "launch/launchticket.h"

#include <QRegularExpression>

const QString target = QStringLiteral("192.0.2.7:3389");

// What the client checks before it starts a session from a ticket (its values decoded in login).
static bool clientAccepts(const LaunchTicket &ticket, const DesktopLogin &login)
{
    Q_UNUSED(login); // the client checks no decoded value yet
    QString host;
    int port = 0;
    return ticket.granted() && splitServerAddress(ticket.serverAddress, &host, &port);
}

static void checkDesktopCommand(const LaunchTicket &ticket, const DesktopLogin &login)
{
    const QStringList arguments
        = rdesktopCommand(QStringLiteral("/opt/client"), login, ticket, target).arguments;
    QStringList shape = {QStringLiteral("-u"), QStringLiteral("-f"), login.user, QStringLiteral("-p"),
        login.password, QStringLiteral("-d"), login.domain};
    if (ticket.carriesSession())
        shape << QStringLiteral("-y") << ticket.sessionId;
    shape << target;
    FUZZ_CHECK(arguments == shape);
    // "-f" takes no value: the user name after it would be read as options.
    FUZZ_CHECK(!login.user.startsWith(QLatin1Char('-')));
}

static void checkApplicationCommand(
    const LaunchTicket &ticket, const DesktopLogin &login, const QString &shell)
{
    const ShellSession session {
        shell, QStringLiteral("demo"), QStringLiteral("0123456789abcdef0123456789abcdef")};
    const QString shellArgument = remoteShellArgument(session, ticket);
    const QStringList arguments = freeRdpCommand(
        QStringLiteral("/opt/client"), login, QStringLiteral("1024x768"), shellArgument, ticket, target)
                                      .arguments;
    QStringList shape = {
        QStringLiteral("/u:") + login.user, QStringLiteral("/bpp:16bpp"), QStringLiteral("/size:1024x768")};
    if (ticket.carriesSession())
        shape << QStringLiteral("/load-balance-info:AGS:") + ticket.sessionId;
    shape << QStringLiteral("/p:") + login.password << QStringLiteral("/shell:") + shellArgument;
    if (!ticket.carriesSession())
        shape << QStringLiteral("/sec:rdp");
    shape << QStringLiteral("/v:") + target;
    FUZZ_CHECK(arguments == shape);

    // The remote shell reads its argument as blank-separated switches: exactly the client's own.
    static const QRegularExpression switchStart(QStringLiteral(" /([A-Za-z])"));
    QString letters;
    for (auto it = switchStart.globalMatch(shellArgument); it.hasNext();)
        letters += it.next().captured(1);
    FUZZ_CHECK(letters == QLatin1String("NUPTSDMHIE"));
    for (const QChar c : shellArgument)
        FUZZ_CHECK(c.category() != QChar::Other_Control);
    // The ids of the ticket stand as single words.
    for (const QString &id : {ticket.appId, ticket.serverIpType, ticket.sessionTtl, ticket.sessionId}) {
        for (const QChar c : id)
            FUZZ_CHECK(
                c != QLatin1Char(' ') && c != QLatin1Char('"') && c.category() != QChar::Other_Control);
    }
}

static void checkTicket(const LaunchTicket &ticket, const DesktopLogin &login, const QString &shell)
{
    if (!clientAccepts(ticket, login))
        return;
    checkDesktopCommand(ticket, login);
    checkApplicationCommand(ticket, login, shell);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const LaunchTicket ticket = readLaunchTicket(fuzzInputFile(data, size, "17.ini"));
    const DesktopLogin decoded {QString::fromUtf8(decodeTicketHex(ticket.loginUser.toLatin1())),
        QString::fromUtf8(decodeTicketHex(ticket.loginPassword.toLatin1())),
        QString::fromUtf8(decodeTicketHex(ticket.loginDomain.toLatin1()))};
    checkTicket(ticket, decoded, QString::fromUtf8(decodeTicketBase64(ticket.velShellPath.toLatin1())));
    checkTicket(ticket, {ticket.loginUser, ticket.loginPassword, ticket.loginDomain}, ticket.velShellPath);
    return 0;
}
