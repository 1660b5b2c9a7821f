/*
 * Sorts texts of the local message channel into actions, turns a "SESSIONERROR:" text into a
 * reason fit to show, and converts between received bytes and text. Bytes are cut at their first
 * zero byte in both directions, so a decoded text never holds a zero character and an encoded one
 * never sends one.
 */
#include "launch/channelmessage.h"

static const QLatin1String sessionErrorPrefix("SESSIONERROR:");
// A reason is a short phrase; the rest of a longer text is the peer's, not the user's, business.
static const int reasonLimit = 200;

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
    if (message.startsWith(sessionErrorPrefix))
        return ChannelAction::SessionError;
    return ChannelAction::None;
}

QString sessionErrorReason(const QString &message)
{
    // Takes at most reasonLimit characters after the prefix, e.g. "SESSIONERROR:disk full" gives
    // "disk full".
    QString reason = message.mid(sessionErrorPrefix.size(), reasonLimit);
    // The cut can fall between the two halves of a surrogate pair; a lone high half left at the
    // end is dropped.
    if (!reason.isEmpty() && reason.at(reason.size() - 1).isHighSurrogate())
        reason.chop(1);
    for (QChar &c : reason) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
            || c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph)
            c = QLatin1Char(' ');
    }
    // The blanks put in for control and separator characters are collapsed and trimmed here, so
    // "a\n\nb " comes out as "a b".
    return reason.simplified();
}

bool isRelayMessage(const QString &message)
{
    return message.startsWith(QLatin1String("RUNAPP"));
}

// Both decodeChannelBytes and encodeChannelText go through this, so text read and text sent end at
// the same place.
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
