#pragma once

// Translation of a stand-in's argument list into the command of a real RDP client.
// Pure functions, Qt Core only, so that the tests can include this header directly.

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

enum class RealClient { FreeRdp, Rdesktop };

struct HandoverCommand
{
    QStringList arguments; // never holds the password: every local user can read a command line
    QByteArray input; // written to the real client's standard input: the credentials it asks for
    QString target; // "host:port", for messages
};

struct DesktopLogin
{
    QString user;
    QString password;
    QString domain;
    QString session;
    QString address;
};

// rdesktop2 receives "-u -f USER -p PASSWORD -d DOMAIN [-y SESSION] ADDRESS:PORT". Values are
// taken by position after their option, so an empty domain or a value starting with '-' survives.
inline DesktopLogin parseRdesktop2Args(const QStringList &args)
{
    DesktopLogin login;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("-f") && hasValue)
            login.user = args.at(++i);
        else if (arg == QLatin1String("-p") && hasValue)
            login.password = args.at(++i);
        else if (arg == QLatin1String("-d") && hasValue)
            login.domain = args.at(++i);
        else if (arg == QLatin1String("-y") && hasValue)
            login.session = args.at(++i);
        else if (!arg.startsWith(QLatin1Char('-')))
            login.address = arg;
    }
    return login;
}

// With "/from-stdin:force" FreeRDP reads the missing password from standard input, one line,
// before it connects (it asks for nothing else when user name and domain are on its command line
// or the domain is simply left out).
inline QByteArray freeRdpCredentials(const QString &password)
{
    return password.toUtf8() + '\n';
}

// Trust on first use: a first connection needs no prompt, and a certificate that changed later
// is refused (FreeRDP keeps what it trusts in known_hosts2 of the user's configuration folder).
inline QString freeRdpCertificateOption()
{
    return QStringLiteral("/cert:tofu");
}

inline HandoverCommand rdesktop2Handover(const QStringList &args, RealClient client)
{
    const DesktopLogin login = parseRdesktop2Args(args);
    HandoverCommand command;
    command.target = login.address;
    if (client == RealClient::Rdesktop) {
        // "-p -" makes rdesktop read the password from standard input; it has no load-balance option.
        command.arguments << QStringLiteral("-u") << login.user;
        if (!login.domain.isEmpty())
            command.arguments << QStringLiteral("-d") << login.domain;
        command.arguments << QStringLiteral("-p") << QStringLiteral("-") << login.address;
        command.input = login.password.toUtf8();
        command.input += '\n';
        return command;
    }
    command.arguments << QLatin1String("/u:") + login.user;
    if (!login.domain.isEmpty())
        command.arguments << QLatin1String("/d:") + login.domain;
    command.arguments << QLatin1String("/v:") + login.address << QStringLiteral("/from-stdin:force")
                      << freeRdpCertificateOption();
    if (!login.session.isEmpty())
        command.arguments << QLatin1String("/load-balance-info:") + login.session;
    command.input = freeRdpCredentials(login.password);
    return command;
}

// MacFreeRDP receives FreeRDP-style options already; only the colour depth is spelled
// differently ("16bpp"), the password moves from the command line to standard input, and a size
// FreeRDP would refuse (an empty one when no profile is stored) is left to its default.
inline HandoverCommand macFreeRdpHandover(const QStringList &args)
{
    static const char *const keptPrefixes[] = {"/u:", "/sec:", "/load-balance-info:", "/shell:"};
    static const QRegularExpression size(QStringLiteral("^[1-9][0-9]{1,4}x[1-9][0-9]{1,4}$"));
    HandoverCommand command;
    QString password;
    for (const QString &arg : args) {
        if (arg.startsWith(QLatin1String("/p:"))) {
            password = arg.mid(3);
        } else if (arg.startsWith(QLatin1String("/v:"))) {
            command.target = arg.mid(3);
            command.arguments << arg;
        } else if (arg.startsWith(QLatin1String("/size:"))) {
            if (size.match(arg.mid(6)).hasMatch())
                command.arguments << arg;
        } else if (arg.startsWith(QLatin1String("/bpp:"))) {
            QString depth = arg.mid(5);
            if (depth.endsWith(QLatin1String("bpp")))
                depth.chop(3);
            command.arguments << QLatin1String("/bpp:") + depth;
        } else {
            for (const char *prefix : keptPrefixes) {
                if (arg.startsWith(QLatin1String(prefix))) {
                    command.arguments << arg;
                    break;
                }
            }
        }
    }
    command.arguments << QStringLiteral("/from-stdin:force") << freeRdpCertificateOption();
    command.input = freeRdpCredentials(password);
    return command;
}
