// The broker's value cipher: any integers (the parser's 0..255 as well as sign-extended bytes) into
// an output of exactly n bytes, and the simulator's scrambling undone byte for byte.
#include "codec/codec.h"
#include "fuzz/fuzzinput.h"
#include "peers/brokersim/scramble.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<int> words(size / sizeof(int));
    if (!words.empty())
        std::memcpy(words.data(), data, words.size() * sizeof(int));
    std::vector<unsigned char> out(words.size() + 1, 0xaa);
    mycrypt(words.data(), int(words.size()), out.data());
    FUZZ_CHECK(out.back() == 0xaa);

    const QByteArray plain = fuzzBytes(data, size);
    const QByteArray scrambled = scrambleBytes(plain);
    FUZZ_CHECK(scrambled.size() == plain.size());
    FUZZ_CHECK(decryptBrokerBytes(scrambled) == plain);
    return 0;
}
