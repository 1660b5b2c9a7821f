#pragma once

#include <QByteArray>

// The running-key cipher the client undoes when it reads a launch ticket.
QByteArray scrambleBytes(const QByteArray &plain);
// Base64 of the scrambled bytes (the form of VelShellPath).
QByteArray scrambleBase64(const QByteArray &plain);
// That Base64 text again, each character as two upper-case hex digits (the form of the logins).
QByteArray scrambleHexOfBase64(const QByteArray &plain);
