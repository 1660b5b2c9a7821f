// Base64 as stored passwords use it: the lax decoder on any text, the C-style decoder on the same
// text in a buffer of exactly the size its callers give it, and round trips through the encoders.
#include "codec/codec.h"
#include "fuzz/fuzzinput.h"
#include "profiles/serverstore.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzzBytes(data, size);
    FUZZ_CHECK(laxBase64Decode(input).size() <= 3 * (input.size() / 4));

    // The C-style routines read up to the first NUL.
    const QByteArray text(input.constData());
    const QByteArray decoded = laxBase64Decode(text);
    std::vector<unsigned char> out(size_t(3 * (text.size() / 4) + 1), 0xaa);
    base64de(text.constData(), out.data());
    FUZZ_CHECK(std::memcmp(out.data(), decoded.constData(), size_t(decoded.size())) == 0);
    FUZZ_CHECK(out[size_t(decoded.size())] == 0);

    std::vector<char> encoded(size_t(4 * ((text.size() + 2) / 3) + 1), 'x');
    base64en(text.constData(), encoded.data());
    FUZZ_CHECK(laxBase64Decode(QByteArray(encoded.data())) == text);

    const QString password = QString::fromUtf8(text);
    FUZZ_CHECK(decodeStoredPassword(encodeStoredPassword(password)) == password);
    decodeStoredPassword(QString::fromLatin1(input));
    return 0;
}
