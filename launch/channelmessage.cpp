#include "launch/channelmessage.h"

ChannelAction channelAction(const QString &message)
{
    if (message == QLatin1String("logon"))
        return ChannelAction::Logon;
    if (message == QLatin1String("APPSTART"))
        return ChannelAction::AppStart;
    if (message == QLatin1String("SHELLOK"))
        return ChannelAction::ShellOk;
    if (message == QLatin1String("startshell"))
        return ChannelAction::StartShell;
    if (message == QLatin1String("close"))
        return ChannelAction::Close;
    if (message.startsWith(QLatin1String("A+8B")))
        return ChannelAction::ShowIcon;
    return ChannelAction::None;
}

bool isRelayMessage(const QString &message)
{
    return message.startsWith(QLatin1String("RUNAPP"));
}

static QByteArray untilZero(QByteArray bytes)
{
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return bytes;
}

QString decodeChannelBytes(const QByteArray &bytes)
{
    return QString::fromUtf8(untilZero(bytes));
}

QByteArray encodeChannelText(const QString &text)
{
    return untilZero(text.toUtf8());
}
