#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QStringList>

// The launch ticket of a GETApplication reply.
struct LaunchTicket
{
    QString result; // "0" grants the launch
    QString appId; // Application/App_id
    QString serverAddress; // host ":" port
    QString loginUser; // scrambled, hexadecimal form
    QString loginPassword; // scrambled, hexadecimal form
    QString loginDomain; // scrambled, hexadecimal form
    QString velShellPath; // scrambled, Base64 form
    QString serverIpType; // exactly "2" selects the session-carrying form
    QString sessionId;
    QString sessionTtl;

    bool granted() const { return result == QLatin1String("0"); }
    bool carriesSession() const { return serverIpType == QLatin1String("2"); }
};

// Read literally from the reply's bytes (see IniReply).
LaunchTicket parseLaunchTicket(const QByteArray &replyBody);
// The same from a reply file; an unreadable file reads as an empty reply.
LaunchTicket readLaunchTicket(const QString &replyFilePath);

// The remote shell reads its argument as blank-separated switches, so the values that enter it
// must not add switches of their own. The name of the first value that could (one of the ids
// App_id, ServerIPType, SessionTTL and SessionID holding a blank, a quote or a control character,
// or a shell path holding a control character, a double quote, or a blank followed by "/" and a
// letter), or an empty text when all are safe.
QString unsafeShellValue(const LaunchTicket &ticket, const QString &shell);

// False for a user name that a program reading its options getopt-style would take for options.
bool isSafeUserName(const QString &user);

// The target of a ticket: host and port of "host:port". False for an address without ":" or with
// an empty host. A port that is not a number becomes 0.
bool splitServerAddress(const QString &serverAddress, QString *host, int *port);

// A program and the argument list it is started with. No shell is involved: every broker value
// lies inside exactly one argument.
struct LaunchCommand
{
    QString program;
    QStringList arguments;
};

struct DesktopLogin
{
    QString user; // decoded ticket values
    QString password;
    QString domain;
};

// The decoded values of a ticket that go to the session program.
struct SessionValues
{
    DesktopLogin login;
    QString shell; // remote shell program (application brokers)
};

// What a launch reply comes to: the ticket, its decoded values and the resolved target, or why
// nothing may start.
struct PreparedLaunch
{
    enum class Refusal {
        None,
        NotGranted, // result is not "0", or the reply is empty
        UnknownType, // the broker's type is neither "Desktop" nor "Application": nothing to start
        NoAddress, // Server_address without host and ":"
        UnsafeValue, // a value would add options or switches to the session program
        Unresolved, // the host has no IPv4 address
    };
    Refusal refusal = Refusal::None;
    QString type; // "Desktop" or "Application"
    LaunchTicket ticket;
    SessionValues values;
    QString host;
    int port = 0;
    QString resolveError; // the resolver's reason, for Unresolved
    QString target; // address ":" port
};

Q_DECLARE_METATYPE(PreparedLaunch)

// Whether a ticket as read may start a session of the broker's type, and its decoded values, host
// and port: every check the client makes before it starts anything, short of resolving the host
// (refusal Unresolved and target are left to the caller). Needs neither disk nor network.
PreparedLaunch checkLaunchTicket(const LaunchTicket &ticket, const QString &type);

// Reads the ticket from the reply body, checks it (checkLaunchTicket) and resolves its host. It
// waits for the resolver: run it off the window's thread.
PreparedLaunch prepareLaunch(const QByteArray &body, const QString &type);

// rdesktop2 of a desktop broker: -u -f USER -p PASSWORD -d DOMAIN [-y SESSION] TARGET.
LaunchCommand rdesktopCommand(const QString &workingDirectory, const DesktopLogin &login,
    const LaunchTicket &ticket, const QString &target);

struct ShellSession
{
    QString shell; // decoded remote shell program
    QString logonUser; // user name of the login
    QString logonPwd; // MD5 text of the login password
};

// The remote shell argument without its enclosing double quotes:
// SHELL /N:id /U:user /P:md5 /T:ttl /S:type /D:C1D1E1F1H2 /M:I5d2a9b47 /H:0 /I:1 /E:session
QString remoteShellArgument(const ShellSession &session, const LaunchTicket &ticket);

// MacFreeRDP of an application broker: /u:USER /bpp:16bpp /size:RES [/load-balance-info:AGS:SESSION]
// /p:PASSWORD /shell:S [/sec:rdp] /v:TARGET.
LaunchCommand freeRdpCommand(const QString &applicationDirectory, const DesktopLogin &login,
    const QString &resolution, const QString &shellArgument, const LaunchTicket &ticket,
    const QString &target);

// What the session program's command takes from the client rather than from the ticket, as it
// stood when the launch reply arrived.
struct SessionContext
{
    QString workingDirectory; // rdesktop2 lies below it
    QString applicationDirectory; // MacFreeRDP lies below it
    QString logonUser; // user name of the login
    QString logonPwd; // MD5 text of the login password
    QString resolution; // screen size for MacFreeRDP
};

// The command of a prepared (not refused) launch: rdesktop2 for "Desktop", MacFreeRDP otherwise.
// The command goes to the debug log with its secrets masked.
LaunchCommand sessionCommand(const PreparedLaunch &launch, const SessionContext &context);
