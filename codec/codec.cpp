/*
 * Implements the C-style codecs over Qt. The MD5 helpers wrap QCryptographicHash, and Base64
 * encoding uses QByteArray::toBase64 while decoding uses a hand-written lax decoder. Hexadecimal
 * texts are read through one shared 256-entry digit table. mycrypt unscrambles bytes with a key
 * that advances after each input byte. The pointer forms write into caller storage whose size they
 * cannot check, while the QByteArray forms size their results from the input.
 */
#include "codec/codec.h"

#include <cstdio>
#include <cstring>
#include <vector>

const char BASE64CODE[65] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

void md5_init(md5_state_t *state)
{
    // reset lets one state be reused for a new digest.
    state->hash.reset();
}

void md5_append(md5_state_t *state, const void *data, int nbytes)
{
    if (nbytes <= 0)
        return;
    state->hash.addData(static_cast<const char *>(data), nbytes);
}

void md5_finish(md5_state_t *state, unsigned char digest[16])
{
    const QByteArray result = state->hash.result();
    std::memcpy(digest, result.constData(), 16);
}

int md5_passwd(char *str, char *dst)
{
    md5_state_t state;
    md5_init(&state);
    md5_append(&state, str, int(std::strlen(str)));
    unsigned char digest[16];
    md5_finish(&state, digest);
    dst[0] = '\0';
    for (int i = 0; i < 16; ++i)
        std::snprintf(dst + 2 * i, 3, "%02x", digest[i]);
    return 32;
}

QByteArray md5Hex(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex();
}

void base64en(const char *str, char *out)
{
    const QByteArray encoded = QByteArray(str).toBase64();
    // QByteArray(str) stops at the first NUL; the + 1 copies the terminator that constData
    // provides.
    std::memcpy(out, encoded.constData(), size_t(encoded.size()) + 1);
}

int base64_index(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    return 63;
}

// Unlike a strict decoder this never rejects input: "=" counts as padding only in the third or
// fourth place of the last whole group, every other foreign character decodes as 63, and characters
// after the last whole group are ignored. Stored passwords and ticket values depend on that.
QByteArray laxBase64Decode(const QByteArray &text)
{
    // Characters beyond a multiple of four are dropped: "QUJDRA" decodes only its first group,
    // giving "ABC".
    const int groups = text.size() / 4;
    QByteArray out;
    out.reserve(groups * 3);
    for (int g = 0; g < groups; ++g) {
        const char *p = text.constData() + 4 * g;
        const int i0 = base64_index(p[0]);
        const int i1 = base64_index(p[1]);
        const int i2 = base64_index(p[2]);
        const int i3 = base64_index(p[3]);
        out.append(char((i0 << 2) | (i1 >> 4)));
        // Padding counts only in the last group: "QQ==" yields the single byte "A".
        if (g == groups - 1 && p[2] == '=')
            break;
        out.append(char(((i1 & 15) << 4) | (i2 >> 2)));
        if (g == groups - 1 && p[3] == '=')
            break;
        out.append(char(((i2 & 3) << 6) | i3));
    }
    return out;
}

void base64de(const char *str, unsigned char *out)
{
    const QByteArray decoded = laxBase64Decode(QByteArray(str));
    std::memcpy(out, decoded.constData(), size_t(decoded.size()));
    // out needs one byte beyond the decoded length for this NUL; a NUL inside the decoded data is
    // copied too, so a C-string reader stops there.
    out[decoded.size()] = '\0';
}

// Digit value of every byte, -1 for a byte that is not a hexadecimal digit (NUL included, so a
// short text never reads past its end).
static const signed char *hexDigitTable()
{
    // The lambda runs once, on first use, and the static's initialisation is thread-safe by the
    // language rules.
    static const auto table = [] {
        struct Table
        {
            signed char values[256];
        } t;
        for (int c = 0; c < 256; ++c)
            t.values[c] = -1;
        for (int c = '0'; c <= '9'; ++c)
            t.values[c] = static_cast<signed char>(c - '0');
        for (int c = 'a'; c <= 'f'; ++c) {
            t.values[c] = static_cast<signed char>(c - 'a' + 10);
            t.values[c - 'a' + 'A'] = static_cast<signed char>(c - 'a' + 10);
        }
        return t;
    }();
    return table.values;
}

static bool allHexDigits(const char *str, int len)
{
    const signed char *digit = hexDigitTable();
    for (int i = 0; i < len; ++i) {
        if (digit[static_cast<unsigned char>(str[i])] < 0)
            return false;
    }
    // An empty text counts as invalid, so strtodec prints "error" for len 0.
    return len > 0;
}

void strtodec(const char *str, int len, int *out)
{
    // Checked whole before anything is written: a bad digit leaves out as the caller set it.
    if (!allHexDigits(str, len)) {
        std::puts("error\n");
        return;
    }
    const signed char *digit = hexDigitTable();
    const auto value = [&](int i) { return int(digit[static_cast<unsigned char>(str[i])]); };
    // Values are added, not stored, so out must start zeroed; "4a" adds 4 * 16 + 10 = 74 to
    // out[0].
    for (int j = 0; j < len / 2; ++j)
        out[j] += 16 * value(2 * j) + value(2 * j + 1);
    if (len % 2)
        out[len / 2] += 16 * value(len - 1);
}

bool hexPairsToBytes(const char *text, int len, char *out)
{
    if (len <= 0)
        return false;
    const signed char *digit = hexDigitTable();
    const auto *in = reinterpret_cast<const unsigned char *>(text);
    const int pairs = len / 2;
    for (int j = 0; j < pairs; ++j) {
        const int high = digit[in[2 * j]];
        const int low = digit[in[2 * j + 1]];
        // A -1 in either half makes the OR negative, testing both digits at once.
        if ((high | low) < 0)
            return false;
        out[j] = char((high << 4) | low);
    }
    if (len % 2) {
        const int high = digit[in[len - 1]];
        if (high < 0)
            return false;
        out[pairs] = char(high << 4);
    }
    return true;
}

bool hexPairsToBytes(const QByteArray &text, QByteArray *bytes)
{
    // (size + 1) / 2 covers an odd last digit; decoding into a temporary leaves bytes unchanged on
    // failure.
    QByteArray decoded((text.size() + 1) / 2, Qt::Uninitialized);
    if (!hexPairsToBytes(text.constData(), text.size(), decoded.data()))
        return false;
    *bytes = decoded;
    return true;
}

void mycrypt(const int *in, int n, unsigned char *out)
{
    quint32 key = 6173;
    for (int i = 0; i < n; ++i) {
        // Only the low eight bits of the XOR are kept. The key then advances from the input byte,
        // taken as 0..255 when negative, so each output depends on every earlier input; quint32
        // arithmetic wraps.
        out[i] = static_cast<unsigned char>((in[i] ^ int(key >> 8)) & 0xff);
        const quint32 c = quint32(in[i] < 0 ? in[i] + 256 : in[i]);
        key = (c + key) * 5318u + 8126u;
    }
}

QByteArray decryptBrokerBytes(const QByteArray &scrambled)
{
    std::vector<int> widened(size_t(scrambled.size()));
    for (int i = 0; i < scrambled.size(); ++i)
        widened[size_t(i)] = int(static_cast<signed char>(scrambled.at(i)));
    QByteArray plain(scrambled.size(), '\0');
    mycrypt(widened.data(), int(widened.size()), reinterpret_cast<unsigned char *>(plain.data()));
    return plain;
}
