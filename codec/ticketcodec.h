#pragma once

#include <QByteArray>

// Decoders for the scrambled values of a launch ticket. Both are sized from their input, so no
// value is cut or overruns a buffer, and both yield only bytes that the input actually encodes.

// Hexadecimal digit pairs spelling a Base64 text of scrambled bytes (user, password, domain).
QByteArray decodeTicketHex(const QByteArray &hexText);

// A Base64 text of scrambled bytes (the remote shell path).
QByteArray decodeTicketBase64(const QByteArray &base64Text);
