// Throughput of the codecs on icon-sized and ticket-sized inputs.
#include "codec/codec.h"
#include "codec/ticketcodec.h"

#include <QtTest>

class BenchCodec : public QObject
{
    Q_OBJECT

private slots:
    void iconHex()
    {
        // 64 KiB of a single byte value becomes 128 KiB of hex text, so each iteration converts
        // 65536 pairs.
        const QByteArray hex = QByteArray(64 * 1024, '\x5a').toHex();
        // The output buffer lives outside the benchmark loop, so every iteration writes into the
        // same QByteArray.
        QByteArray bytes;
        QBENCHMARK
        {
            hexPairsToBytes(hex, &bytes);
        }
    }

    void ticketValue()
    {
        // 512 bytes pass through Base64 (684 characters) and then hex, which gives 1368 characters
        // of input.
        const QByteArray hex = QByteArray(512, 'Q').toBase64().toHex();
        QBENCHMARK
        {
            decodeTicketHex(hex);
        }
    }
};

QTEST_APPLESS_MAIN(BenchCodec)
#include "bench_codec.moc"
