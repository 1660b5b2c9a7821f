/*
 * Applies a running-key byte cipher and offers its result as Base64 or as upper-case hex of that
 * Base64.
 */
#include "scramble.h"

QByteArray scrambleBytes(const QByteArray &plain)
{
    QByteArray scrambled;
    scrambled.reserve(plain.size());
    quint32 key = 6173;
    for (const char byte : plain) {
        const quint32 s = (quint8(byte) ^ (key >> 8)) & 0xFF;
        scrambled.append(char(s));
        // The key is updated from each output byte and wraps at 32 bits, so each byte depends on
        // every earlier one.
        key = (s + key) * 5318 + 8126;
    }
    return scrambled;
}

QByteArray scrambleBase64(const QByteArray &plain)
{
    return scrambleBytes(plain).toBase64();
}

QByteArray scrambleHexOfBase64(const QByteArray &plain)
{
    return scrambleBase64(plain).toHex().toUpper();
}
