// A launch reply as the broker may send it, through the client's own ticket check and, for a ticket
// it accepts, the command builder of the broker's type. An accepted ticket keeps the argument list
// in shape: no value begins with "-" where rdesktop2 expects an operand after an option that takes
// none, and no value adds a switch (a blank, "/" and a letter) to the remote shell argument or
// breaks it with a quote or a control character. Each ticket goes twice: as read, and with its
// scrambled values encoded afresh from the texts as they stand, since the cipher is invertible and
// a broker can make any decoded value.
#include "fuzz/fuzzinput.h"
#include "launch/launchticket.h"
#include "peers/brokersim/scramble.h"

#include <QLoggingCategory>
#include <QRegularExpression>

static const QString target = QStringLiteral("192.0.2.7:3389");

static void checkDesktopCommand(const PreparedLaunch &launch)
{
    const DesktopLogin &login = launch.values.login;
    const QStringList arguments
        = rdesktopCommand(QStringLiteral("/opt/client"), login, launch.ticket, target).arguments;
    QStringList shape = {QStringLiteral("-u"), QStringLiteral("-f"), login.user, QStringLiteral("-p"),
        login.password, QStringLiteral("-d"), login.domain};
    if (launch.ticket.carriesSession())
        shape << QStringLiteral("-y") << launch.ticket.sessionId;
    shape << target;
    FUZZ_CHECK(arguments == shape);
    // "-f" takes no value: the user name after it would be read as options.
    FUZZ_CHECK(!login.user.startsWith(QLatin1Char('-')));
}

static bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

static void checkApplicationCommand(const PreparedLaunch &launch)
{
    const LaunchTicket &ticket = launch.ticket;
    const DesktopLogin &login = launch.values.login;
    const ShellSession session {
        launch.values.shell, QStringLiteral("demo"), QStringLiteral("0123456789abcdef0123456789abcdef")};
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
        FUZZ_CHECK(!isControl(c) && c != QLatin1Char('"'));
    // The ids of the ticket stand as single words.
    for (const QString &id : {ticket.appId, ticket.serverIpType, ticket.sessionTtl, ticket.sessionId}) {
        for (const QChar c : id)
            FUZZ_CHECK(c != QLatin1Char(' ') && c != QLatin1Char('"') && !isControl(c));
    }
}

static void checkTicket(const LaunchTicket &ticket)
{
    for (const QString &type : {QStringLiteral("Desktop"), QStringLiteral("Application")}) {
        const PreparedLaunch launch = checkLaunchTicket(ticket, type);
        if (launch.refusal != PreparedLaunch::Refusal::None)
            continue;
        if (type == QLatin1String("Desktop"))
            checkDesktopCommand(launch);
        else
            checkApplicationCommand(launch);
    }
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The refusals are logged as warnings: thousands a second would only slow the run.
    QLoggingCategory::setFilterRules(QStringLiteral("velmar.*=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    LaunchTicket ticket = parseLaunchTicket(fuzzBytes(data, size));
    checkTicket(ticket);
    ticket.loginUser = QString::fromLatin1(scrambleHexOfBase64(ticket.loginUser.toUtf8()));
    ticket.loginPassword = QString::fromLatin1(scrambleHexOfBase64(ticket.loginPassword.toUtf8()));
    ticket.loginDomain = QString::fromLatin1(scrambleHexOfBase64(ticket.loginDomain.toUtf8()));
    ticket.velShellPath = QString::fromLatin1(scrambleBase64(ticket.velShellPath.toUtf8()));
    checkTicket(ticket);
    return 0;
}
