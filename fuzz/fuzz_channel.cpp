// Reads of the local message channel: any bytes a local process sends, decoded and classified as
// the client does, and the texts it sends back.
#include "fuzz/fuzzinput.h"
#include "launch/channelmessage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const QString text = decodeChannelBytes(bytes);
    FUZZ_CHECK(!text.contains(QChar(0)));
    const ChannelAction action = channelAction(text);
    FUZZ_CHECK(action != ChannelAction::Close || text == QLatin1String("close"));
    FUZZ_CHECK(action != ChannelAction::Logon || text == QLatin1String("logon"));
    FUZZ_CHECK(action != ChannelAction::ShowIcon || text.startsWith(QLatin1String("A+8B")));
    FUZZ_CHECK(!isRelayMessage(text) || text.startsWith(QLatin1String("RUNAPP")));

    // A relayed text leaves as it came, up to its first zero byte.
    const QByteArray sent = encodeChannelText(text);
    FUZZ_CHECK(!sent.contains('\0'));
    if (QString::fromUtf8(sent) == text && bytes.indexOf('\0') < 0 && text.toUtf8() == bytes)
        FUZZ_CHECK(sent == bytes);
    return 0;
}
