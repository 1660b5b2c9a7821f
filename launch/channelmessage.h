#pragma once

#include <QByteArray>
#include <QString>

// Messages of the local message channel. A message is the bytes of one read, compared whole and
// case-sensitively.

enum class ChannelAction {
    None,
    Logon, // "logon": progress 30, show the progress box
    StartShell, // "startshell": 50
    ShellOk, // "SHELLOK": 65
    AppStart, // "APPSTART": 100, hide the progress box
    Close, // "close": end the X11 processes, remove the floating window
    ShowIcon, // starts with "A+8B": show the floating window
    SessionError, // "SESSIONERROR:" and a reason: the session failed, "close" follows
};

ChannelAction channelAction(const QString &message);

// The reason of a "SESSIONERROR:" message, fit to be shown: control characters become blanks,
// and a long text is cut.
QString sessionErrorReason(const QString &message);

// True for a message of the second port that is relayed whole to the first port's peer.
bool isRelayMessage(const QString &message);

// Received bytes as text: UTF-8 up to the first zero byte.
QString decodeChannelBytes(const QByteArray &bytes);

// A text to send: its UTF-8 bytes up to the first zero byte.
QByteArray encodeChannelText(const QString &text);
