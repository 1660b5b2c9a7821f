#include "codec/codec.h"

#include <cstdio>
#include <cstring>
#include <vector>

const char BASE64CODE[65] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

void md5_init(md5_state_t *state)
{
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
    out[decoded.size()] = '\0';
}

static int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

static bool hexDigits(const char *str, int len, std::vector<int> *digits)
{
    if (len <= 0)
        return false;
    digits->resize(size_t(len));
    for (int i = 0; i < len; ++i) {
        // A NUL before len characters is not a digit, so a short text never reads past its end.
        const int value = hexDigitValue(str[i]);
        if (value < 0)
            return false;
        (*digits)[size_t(i)] = value;
    }
    return true;
}

// Shared by strtodec and hexPairsToBytes; false (and out untouched) on a non-hexadecimal character.
static bool addHexPairs(const char *str, int len, int *out)
{
    std::vector<int> digits;
    if (!hexDigits(str, len, &digits))
        return false;
    for (int j = 0; j < len / 2; ++j)
        out[j] += 16 * digits[size_t(2 * j)] + digits[size_t(2 * j + 1)];
    if (len % 2)
        out[len / 2] += 16 * digits[size_t(len - 1)];
    return true;
}

void strtodec(const char *str, int len, int *out)
{
    if (!addHexPairs(str, len, out))
        std::puts("error\n");
}

bool hexPairsToBytes(const QByteArray &text, QByteArray *bytes)
{
    std::vector<int> values(size_t(text.size() / 2 + 1), 0);
    if (!addHexPairs(text.constData(), text.size(), values.data()))
        return false;
    const int count = (text.size() + 1) / 2;
    bytes->resize(count);
    for (int i = 0; i < count; ++i)
        (*bytes)[i] = char(values[size_t(i)] & 0xff);
    return true;
}

void mycrypt(const int *in, int n, unsigned char *out)
{
    quint32 key = 6173;
    for (int i = 0; i < n; ++i) {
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
