#pragma once

#include <QByteArray>
#include <QCryptographicHash>

// Byte-level codecs over caller-owned, NUL-terminated buffers: the password hash sent to the broker,
// the Base64 form of stored passwords, the hexadecimal icon and ticket texts, and the broker's value
// cipher. None of them keeps state between calls.

// The Base64 alphabet (RFC 4648), indexed by the encoder.
extern const char BASE64CODE[65];

struct md5_state_t
{
    QCryptographicHash hash {QCryptographicHash::Md5};
};

void md5_init(md5_state_t *state);
void md5_append(md5_state_t *state, const void *data, int nbytes);
void md5_finish(md5_state_t *state, unsigned char digest[16]);

// Writes the 32 lowercase hexadecimal digits of the MD5 of str, and a NUL, to dst; returns 32.
int md5_passwd(char *str, char *dst);

// Standard Base64 of strlen(str) bytes; out must hold 4 * ceil(L / 3) + 1 bytes.
void base64en(const char *str, char *out);

// Index of a Base64 character; every character outside the alphabet maps to 63, as "/" does.
int base64_index(char c);

// Lax Base64 decoding that never fails; out must hold 3 * floor(L / 4) + 1 bytes.
void base64de(const char *str, unsigned char *out);

// Adds the value of each hexadecimal digit pair of the first len characters to out[0], out[1], ...
// A character that is not a hexadecimal digit prints "error" and leaves out untouched.
void strtodec(const char *str, int len, int *out);

// The broker's running-key cipher: writes exactly n plain bytes for n scrambled ones.
void mycrypt(const int *in, int n, unsigned char *out);

// Qt-side forms of the routines above, sized from their input.
QByteArray md5Hex(const QByteArray &data);
QByteArray laxBase64Decode(const QByteArray &text);
// Hexadecimal digit pairs to bytes, as strtodec reads them: an odd last digit counts as a high
// half; false on a non-hexadecimal character or an empty text. The first form writes (len + 1) / 2
// bytes to out (some of them even when it fails); the second leaves bytes untouched on failure.
bool hexPairsToBytes(const char *text, int len, char *out);
bool hexPairsToBytes(const QByteArray &text, QByteArray *bytes);
QByteArray decryptBrokerBytes(const QByteArray &scrambled);
