// Hexadecimal digit pairs (icon data, first stage of the ticket logins): the C-style parser into an
// array of exactly the size its callers give it, and the Qt form, which must agree with it.
#include "broker/applist.h"
#include "codec/codec.h"
#include "fuzz/fuzzinput.h"

#include <cctype>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzzBytes(data, size);
    const int length = input.size();
    std::vector<int> values(size_t((length + 1) / 2), 0);
    strtodec(input.constData(), length, values.data());

    QByteArray bytes;
    const bool isHex = hexPairsToBytes(input, &bytes);
    bool allDigits = length > 0;
    for (char c : input)
        allDigits = allDigits && std::isxdigit(static_cast<unsigned char>(c));
    FUZZ_CHECK(isHex == allDigits);
    if (isHex) {
        FUZZ_CHECK(bytes.size() == int(values.size()));
        for (int i = 0; i < bytes.size(); ++i)
            FUZZ_CHECK(char(values[size_t(i)] & 0xff) == bytes.at(i) && values[size_t(i)] <= 0xff);
        if (length % 2 == 0)
            FUZZ_CHECK(bytes.toHex() == input.toLower());
    } else {
        for (int value : values)
            FUZZ_CHECK(value == 0);
    }
    QByteArray icon;
    FUZZ_CHECK(decodeIconHex(input, &icon) == isHex);
    return 0;
}
