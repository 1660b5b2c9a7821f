// The decoders of a ticket's scrambled values, on any text (hex of Base64 for the logins, Base64
// for the shell path), and on the forms the simulator produces, which must come back unchanged.
#include "codec/ticketcodec.h"
#include "fuzz/fuzzinput.h"
#include "peers/brokersim/scramble.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzzBytes(data, size);
    FUZZ_CHECK(decodeTicketBase64(input).size() <= 3 * ((input.size() + 3) / 4));
    decodeTicketHex(input);

    // The client reads a decoded value up to its first NUL.
    const QByteArray plain(input.constData());
    FUZZ_CHECK(decodeTicketBase64(scrambleBase64(plain)) == plain);
    FUZZ_CHECK(decodeTicketHex(scrambleHexOfBase64(plain)) == plain);
    return 0;
}
