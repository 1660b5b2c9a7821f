/*
 * Checks the C-string codec routines (an MD5 digest, Base64 encoding and decoding, a hex-pair
 * parser and the byte scrambler `mycrypt`), the ticket decoders built on them, and the two bounded
 * decoders of `MainWindow`. Each `*_data` slot fills a table of rows, and QtTest runs the slot of
 * the same name once per row. Inputs and outputs live in `GuardedBuffer`s that end right before an
 * inaccessible page, so a routine that touches one byte too many crashes the test. `StdoutCapture`
 * redirects file descriptor 1 into a temporary file, so the text the hex parser prints can be
 * compared. The round-trip rows start an external simulator at `BROKERSIM_PATH` and decode what it
 * prints.
 */
#include "app/mainwindow.h"
#include "codec/codec.h"
#include "codec/ticketcodec.h"

#include <QProcess>
#include <QTemporaryFile>
#include <QVector>
#include <QtTest>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

// Memory whose last byte is followed by an inaccessible page, so that a routine that reads or
// writes a single byte past its buffer crashes the test instead of passing by luck.
class GuardedBuffer
{
public:
    explicit GuardedBuffer(size_t size)
        : size(size)
    {
        page = size_t(sysconf(_SC_PAGESIZE));
        // Rounds size up to whole pages and adds one more page for the guard; with 33 bytes and
        // 4096-byte pages this gives (33 + 4095) / 4096 * 4096 + 4096 = 8192, and the second page
        // becomes PROT_NONE.
        mapped = (size + page - 1) / page * page + page;
        void *memory = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        // If either the mapping or the protection fails, the whole run stops, so no test ever runs
        // on an unguarded buffer.
        if (memory == MAP_FAILED
            || mprotect(static_cast<char *>(memory) + mapped - page, page, PROT_NONE) != 0)
            qFatal("cannot map a guarded buffer");
        base = static_cast<char *>(memory);
        // A filler that no routine writes on its own, so untouched bytes stay recognisable.
        std::memset(data(), 0x5a, size);
    }
    // Unmaps the whole region, the guard page included.
    ~GuardedBuffer() { munmap(base, mapped); }
    // Copying is refused because two owners would unmap the same region twice.
    GuardedBuffer(const GuardedBuffer &) = delete;
    GuardedBuffer &operator=(const GuardedBuffer &) = delete;

    // A NUL-terminated copy of text that ends right before the guard page.
    static GuardedBuffer *holding(const QByteArray &text)
    {
        // The size counts the terminating NUL, so the NUL is the last byte before the guard, and a
        // routine that scans past it faults.
        auto *buffer = new GuardedBuffer(size_t(text.size()) + 1);
        std::memcpy(buffer->data(), text.constData(), size_t(text.size()) + 1);
        return buffer;
    }

    // Places the buffer at the end of the last accessible page, so data()[size - 1] is the final
    // readable byte; 33 bytes in a 4096-byte page start at offset 4063. With size 0 the pointer
    // sits on the guard itself, and any access faults.
    char *data() const { return base + mapped - page - size; }
    // Returns all size bytes, filler included, so a comparison also catches bytes written where
    // nothing should be.
    QByteArray bytes() const { return QByteArray(data(), int(size)); }

private:
    size_t size;
    size_t page = 0;
    size_t mapped = 0;
    char *base = nullptr;
};

// What the code under test prints on standard output (file descriptor 1) meanwhile.
class StdoutCapture
{
public:
    // Flushing before the switch sends text still buffered by stdio to the real output, and `dup`
    // keeps the original descriptor so `finish` can put it back.
    StdoutCapture()
    {
        file.open();
        std::fflush(stdout);
        saved = dup(STDOUT_FILENO);
        dup2(file.handle(), STDOUT_FILENO);
    }

    // Must be called before the capture goes away; nothing else restores file descriptor 1.
    QByteArray finish()
    {
        // Text that `printf`-style calls still hold in the stdio buffer would otherwise reach the
        // real output after the restore.
        std::fflush(stdout);
        dup2(saved, STDOUT_FILENO);
        close(saved);
        // The redirected descriptor shares its file offset with the temporary file, and the writes
        // left that offset at the end, so reading starts again from byte 0.
        file.seek(0);
        return file.readAll();
    }

private:
    QTemporaryFile file;
    int saved = -1;
};

// Builds the vector from a brace list, so table rows can give their expected values inline.
QVector<int> ints(std::initializer_list<int> values)
{
    return QVector<int>(values);
}

} // namespace

class TestCodec : public QObject
{
    Q_OBJECT

private slots:
    void md5Vectors_data();
    void md5Vectors();
    void base64Vectors_data();
    void base64Vectors();
    void base64IndexMapsEveryCharacter();
    void base64deLaxInput_data();
    void base64deLaxInput();
    void strtodecPairs_data();
    void strtodecPairs();
    void mycryptKey_data();
    void mycryptKey();
    void longInputsHandledWhole();
    void ticketDecoders_data();
    void ticketDecoders();
    void ticketRoundTrip_data();
    void ticketRoundTrip();
    void ticketDecodersKeepToTheirBuffer_data();
    void ticketDecodersKeepToTheirBuffer();
};

void TestCodec::md5Vectors_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("digest");
    // The test suite of RFC 1321, appendix A.5.
    QTest::newRow("empty") << QByteArray("") << QByteArray("d41d8cd98f00b204e9800998ecf8427e");
    QTest::newRow("a") << QByteArray("a") << QByteArray("0cc175b9c0f1b6a831c399e269772661");
    QTest::newRow("abc") << QByteArray("abc") << QByteArray("900150983cd24fb0d6963f7d28e17f72");
    QTest::newRow("message digest") << QByteArray("message digest")
                                    << QByteArray("f96b697d7cb7938d525a2f31aaf161d0");
    QTest::newRow("alphabet") << QByteArray("abcdefghijklmnopqrstuvwxyz")
                              << QByteArray("c3fcd3d76192e4007dfb496cca67e13b");
    QTest::newRow("alphanumeric") << QByteArray(
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789")
                                  << QByteArray("d174ab98d277d9f5a5611c2c9f419d9f");
    QTest::newRow("eighty digits") << QByteArray("1234567890").repeated(8)
                                   << QByteArray("57edf4a22be3c955ac49da2e2107b67a");
}

void TestCodec::md5Vectors()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, digest);

    QScopedPointer<GuardedBuffer> text(GuardedBuffer::holding(input));
    GuardedBuffer dst(33);
    // `md5_passwd` writes 32 lower-case hex digits and a NUL, and returns 32; a 33-byte buffer
    // leaves no room for a 34th byte.
    QCOMPARE(md5_passwd(text->data(), dst.data()), 32);
    QCOMPARE(dst.bytes(), digest + '\0');

    // The streaming routines give the same digest when fed byte by byte; counts of 0 or less add
    // nothing.
    md5_state_t state;
    md5_init(&state);
    // Feeding one byte at a time exercises the buffering of partial blocks inside the state, which
    // a single call over the whole input would skip.
    for (const char byte : input) {
        md5_append(&state, &byte, 1);
        // The zero and negative counts fall between real bytes; a digest that still matches the
        // vector shows they changed the state in no way.
        md5_append(&state, "x", 0);
        md5_append(&state, "x", -1);
    }
    unsigned char raw[16];
    md5_finish(&state, raw);
    // The raw 16 bytes are turned into lower-case hex by `toHex`, so the same vector column serves
    // both checks.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(raw), 16).toHex(), digest);
}

void TestCodec::base64Vectors_data()
{
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("encoded");
    // The test vectors of RFC 4648, section 10.
    QTest::newRow("empty") << QByteArray("") << QByteArray("");
    QTest::newRow("f") << QByteArray("f") << QByteArray("Zg==");
    QTest::newRow("fo") << QByteArray("fo") << QByteArray("Zm8=");
    QTest::newRow("foo") << QByteArray("foo") << QByteArray("Zm9v");
    QTest::newRow("foob") << QByteArray("foob") << QByteArray("Zm9vYg==");
    QTest::newRow("fooba") << QByteArray("fooba") << QByteArray("Zm9vYmE=");
    QTest::newRow("foobar") << QByteArray("foobar") << QByteArray("Zm9vYmFy");
    QTest::newRow("high bytes") << QByteArray("\xfb\xff\xbf") << QByteArray("+/+/");
}

void TestCodec::base64Vectors()
{
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, encoded);

    // Output buffers of exactly the documented sizes: 4 * ceil(L / 3) + 1 and 3 * floor(L / 4) + 1.
    QScopedPointer<GuardedBuffer> input(GuardedBuffer::holding(plain));
    // For "foob", L = 4 gives 4 * ((4 + 2) / 3) + 1 = 9: eight Base64 characters and the NUL.
    GuardedBuffer out(size_t(4 * ((plain.size() + 2) / 3) + 1));
    base64en(input->data(), out.data());
    QCOMPARE(out.bytes(), encoded + '\0');

    QScopedPointer<GuardedBuffer> text(GuardedBuffer::holding(encoded));
    // For "Zm9vYg==" (8 characters) this gives 3 * 2 + 1 = 7 bytes, two more than "foob" and its
    // NUL need, because the padding yields fewer bytes than the group count allows.
    GuardedBuffer decoded(size_t(3 * (encoded.size() / 4) + 1));
    base64de(text->data(), reinterpret_cast<unsigned char *>(decoded.data()));
    // Only the decoded text and its NUL are checked; bytes beyond them keep the filler.
    QCOMPARE(decoded.bytes().left(plain.size() + 1), plain + '\0');
}

void TestCodec::base64IndexMapsEveryCharacter()
{
    QCOMPARE(QByteArray(BASE64CODE),
        QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"));
    // `base64_index` is the inverse of the alphabet for each of its 64 characters.
    for (int i = 0; i < 64; ++i)
        QCOMPARE(base64_index(BASE64CODE[i]), i);
    // Nothing is rejected: every character outside the alphabet counts as "/".
    for (const char c : {'=', '-', '_', ' ', '\0', '\n', '\x80', '\xff'})
        QCOMPARE(base64_index(c), 63);
}

void TestCodec::base64deLaxInput_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("third '=' gives one byte") << QByteArray("QQ==") << QByteArray("A");
    QTest::newRow("third '=' gives one byte whatever the fourth") << QByteArray("QQ=x") << QByteArray("A");
    QTest::newRow("fourth '=' alone gives two bytes") << QByteArray("QUI=") << QByteArray("AB");
    // Trace: Q = 16, Q = 16, '=' = 63, '=' = 63 gives 16 << 2 | 16 >> 4 = 0x41, (16 & 15) << 4 |
    // 63 >> 2 = 0x0f, (63 & 3) << 6 | 63 = 0xff, so padding counts only in the last group.
    QTest::newRow("'=' before the last group is 63") << QByteArray("QQ==QUJD")
                                                     << QByteArray("A\x0f\xff"
                                                                   "ABC");
    // Only whole groups of four are decoded; with 5 characters the buffer is 3 * (5 / 4) + 1 = 4
    // bytes.
    QTest::newRow("one trailing character ignored") << QByteArray("QUJDx") << QByteArray("ABC");
    QTest::newRow("three trailing characters ignored") << QByteArray("QUJDQUI") << QByteArray("ABC");
    QTest::newRow("padding of the last whole group despite a tail")
        << QByteArray("QQ==xyz") << QByteArray("A");
    // '-' and '_' both index 63, and four 63s give 252 | 3, 240 | 15 and 192 | 63, three bytes of
    // 0xff.
    QTest::newRow("foreign characters count as 63") << QByteArray("-_-_") << QByteArray("\xff\xff\xff");
    QTest::newRow("empty") << QByteArray("") << QByteArray("");
    // Fewer than four characters form no group; the 1-byte buffer holds only the NUL.
    QTest::newRow("one character") << QByteArray("Q") << QByteArray("");
    QTest::newRow("three characters") << QByteArray("QQ=") << QByteArray("");
}

void TestCodec::base64deLaxInput()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);

    QScopedPointer<GuardedBuffer> text(GuardedBuffer::holding(input));
    GuardedBuffer out(size_t(3 * (input.size() / 4) + 1));
    base64de(text->data(), reinterpret_cast<unsigned char *>(out.data()));
    // Comparing the expected bytes plus a NUL shows the decoder terminates right after its output;
    // bytes after that NUL are not checked.
    QCOMPARE(out.bytes().left(expected.size() + 1), expected + '\0');
}

void TestCodec::strtodecPairs_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("len");
    // "added" is what each output entry should gain; "printed" is the exact text the parser prints
    // on standard output.
    QTest::addColumn<QVector<int>>("added");
    QTest::addColumn<QByteArray>("printed");
    QTest::newRow("one pair") << QByteArray("41") << 2 << ints({0x41}) << QByteArray();
    QTest::newRow("lower case") << QByteArray("abcdef") << 6 << ints({0xab, 0xcd, 0xef}) << QByteArray();
    QTest::newRow("upper case") << QByteArray("ABCDEF") << 6 << ints({0xab, 0xcd, 0xef}) << QByteArray();
    QTest::newRow("mixed case") << QByteArray("fF0a") << 4 << ints({0xff, 0x0a}) << QByteArray();
    // A lone last digit becomes the high half of its byte, so "3" yields 0x30.
    QTest::newRow("odd length: lone digit is a high half")
        << QByteArray("123") << 3 << ints({0x12, 0x30}) << QByteArray();
    QTest::newRow("only len characters are read") << QByteArray("41zz") << 2 << ints({0x41}) << QByteArray();
    QTest::newRow("invalid digit leaves out untouched")
        << QByteArray("4g") << 2 << ints({0}) << QByteArray("error\n\n");
    // The entry of the valid pair before the bad digit also keeps its prior value, so one failing
    // digit leaves every entry unchanged.
    QTest::newRow("invalid digit after a valid pair")
        << QByteArray("41x1") << 4 << ints({0, 0}) << QByteArray("error\n\n");
    // A length of 0 counts as an error; with no entries the buffer has size 0, so any write
    // faults.
    QTest::newRow("empty text") << QByteArray("") << 0 << ints({}) << QByteArray("error\n\n");
}

void TestCodec::strtodecPairs()
{
    QFETCH(QByteArray, text);
    QFETCH(int, len);
    QFETCH(QVector<int>, added);
    QFETCH(QByteArray, printed);

    // Exactly ceil(len / 2) entries, each holding a value already: strtodec adds to them.
    const int base = 1000;
    // Exactly one int per expected entry, so writing one entry too many hits the guard.
    GuardedBuffer out(sizeof(int) * size_t(added.size()));
    int *values = reinterpret_cast<int *>(out.data());
    for (int i = 0; i < added.size(); ++i)
        values[i] = base;

    StdoutCapture capture;
    strtodec(text.constData(), len, values);
    QCOMPARE(capture.finish(), printed);
    for (int i = 0; i < added.size(); ++i)
        QCOMPARE(values[i] - base, added.at(i));
}

void TestCodec::mycryptKey_data()
{
    QTest::addColumn<QVector<int>>("in");
    QTest::addColumn<QByteArray>("plain");
    // By hand: k = 6173, k >> 8 = 0x18, so 0x41 gives 0x59; the key then takes the scrambled 0x41:
    // (0x41 + 6173) * 5318 + 8126 = 33181810, whose bits 8..15 are 0x50, so 0x42 gives 0x12.
    // (Fed with the plain 0x59 instead, the second byte would come out as 0x01.)
    QTest::newRow("key fed with the scrambled byte") << ints({0x41, 0x42}) << QByteArray("\x59\x12");
    // -1 is the sign-extended 0xff: 0xff ^ 0x18 = 0xe7; (255 + 6173) * 5318 + 8126 = 34192230,
    // bits 8..15 0xbb.
    QTest::newRow("sign-extended byte feeds its byte value") << ints({-1, 0}) << QByteArray("\xe7\xbb");
    QTest::newRow("n = 0 writes nothing") << ints({}) << QByteArray();
}

void TestCodec::mycryptKey()
{
    QFETCH(QVector<int>, in);
    QFETCH(QByteArray, plain);

    // Exactly n output bytes; with n = 0 the buffer sits on the guard page.
    GuardedBuffer out(size_t(in.size()));
    mycrypt(in.constData(), in.size(), reinterpret_cast<unsigned char *>(out.data()));
    QCOMPARE(out.bytes(), plain);
}

void TestCodec::longInputsHandledWhole()
{
    // Far past the 1024-byte work areas and the 10000-digit limit of the old routines.
    QByteArray plain;
    // Bytes cycle through 1..255 and never reach 0, because these routines take NUL-terminated
    // strings and a zero would end the input early.
    for (int i = 0; i < 6000; ++i)
        plain.append(char(1 + i % 255));

    QScopedPointer<GuardedBuffer> input(GuardedBuffer::holding(plain));
    GuardedBuffer encoded(size_t(4 * ((plain.size() + 2) / 3) + 1));
    base64en(input->data(), encoded.data());
    // Qt's own Base64 encoder serves as the reference for all 6000 bytes.
    QCOMPARE(encoded.bytes(), plain.toBase64() + '\0');

    // 6000 bytes encode to 8000 characters, and 3 * (8000 / 4) + 1 = 6001 bytes leave room for
    // exactly the input and its NUL.
    GuardedBuffer decoded(size_t(3 * (plain.toBase64().size() / 4) + 1));
    base64de(encoded.data(), reinterpret_cast<unsigned char *>(decoded.data()));
    QCOMPARE(decoded.bytes(), plain + '\0');

    const QByteArray hex = plain.toHex();
    // Entries start at zero because `strtodec` adds to them; 12000 hex digits fill exactly these
    // 6000 entries.
    QVector<int> values(plain.size(), 0);
    strtodec(hex.constData(), hex.size(), values.data());
    QByteArray fromHex;
    // Each value fits in a byte, so the `char` conversion gives back the original byte.
    for (int value : qAsConst(values))
        fromHex.append(char(value));
    QCOMPARE(fromHex, plain);
}

void TestCodec::ticketDecoders_data()
{
    QTest::addColumn<QByteArray>("hexText");
    QTest::addColumn<QByteArray>("base64Text");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("printed");
    // "QUI=" is the Base64 text of the scrambled bytes 0x41 0x42 (see mycryptKey); its hex digit
    // pairs are 51 55 49 3D.
    QTest::newRow("upper-case hex") << QByteArray("5155493D") << QByteArray("QUI=") << QByteArray("\x59\x12")
                                    << QByteArray();
    QTest::newRow("lower-case hex") << QByteArray("5155493d") << QByteArray("QUI=") << QByteArray("\x59\x12")
                                    << QByteArray();
    // "515" parses to 0x51 0x50 ("QP") because the lone digit is a high half; two characters form
    // no Base64 group, so the result is empty.
    QTest::newRow("odd hex: shorter than a group")
        << QByteArray("515") << QByteArray("QP") << QByteArray() << QByteArray();
    // The hex parser refuses these (and says so); what is left is an empty Base64 text.
    QTest::newRow("empty") << QByteArray("") << QByteArray("") << QByteArray() << QByteArray("error\n\n");
    QTest::newRow("invalid hex gives nothing")
        << QByteArray("51G5493D") << QByteArray("QU") << QByteArray() << QByteArray("error\n\n");
}

// The hex decoder turns hex pairs into Base64 text; both decoders then decode it and undo the
// scrambling, which `mycrypt` performs on the decoded bytes, as the "QUI=" rows show.
void TestCodec::ticketDecoders()
{
    QFETCH(QByteArray, hexText);
    QFETCH(QByteArray, base64Text);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, printed);

    StdoutCapture capture;
    const QByteArray fromHex = decodeTicketHex(hexText);
    QCOMPARE(capture.finish(), printed);
    QCOMPARE(fromHex, plain);
    QCOMPARE(decodeTicketBase64(base64Text), plain);
}

void TestCodec::ticketRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("user name") << QStringLiteral("alice");
    QTest::newRow("reserved characters") << QStringLiteral("p@ss w0rd&#+%=\"'\\");
    QTest::newRow("Chinese") << QStringLiteral("张三的密码");
    QTest::newRow("one character, two padding characters") << QStringLiteral("x");
    // Each "a域" is 1 + 3 UTF-8 bytes, so 750 of them give 3000 bytes.
    QTest::newRow("3000 bytes") << QStringLiteral("a域").repeated(750);
}

void TestCodec::ticketRoundTrip()
{
    QFETCH(QString, text);

    // The simulator scrambles the way the broker does; the client must get the text back.
    QProcess simulator;
    simulator.start(QStringLiteral(BROKERSIM_PATH),
        {QStringLiteral("--scramble-hex"), text, QStringLiteral("--scramble-b64"), text});
    // Fails after 30 seconds instead of hanging if the simulator does not exit.
    QVERIFY(simulator.waitForFinished(30000));
    QCOMPARE(simulator.exitCode(), 0);
    const QList<QByteArray> lines = simulator.readAllStandardOutput().split('\n');
    // The simulator prints the hex line and the Base64 line, each ending in a newline, so the
    // split yields them plus an empty third piece.
    QCOMPARE(lines.size(), 3);
    const QByteArray hexText = lines.at(0);
    const QByteArray base64Text = lines.at(1);

    const QByteArray plain = text.toUtf8();
    // The same hex text is decoded in both cases, since the hex layer accepts either.
    QCOMPARE(decodeTicketHex(hexText.toUpper()), plain);
    QCOMPARE(decodeTicketHex(hexText.toLower()), plain);
    QCOMPARE(decodeTicketBase64(base64Text), plain);
}

void TestCodec::ticketDecodersKeepToTheirBuffer_data()
{
    QTest::addColumn<bool>("hexLayer");
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<int>("size");

    // Pairs of 0x80 and above become two UTF-8 bytes each on the way to the Base64 text: the
    // buffer that the launch sizes from the hex text, 3 * floor((L / 2 + 4) / 4) + 1, is too small.
    const QByteArray high = QByteArray(16, '\xff').toHex();
    // 16 bytes of 0xff give 32 hex digits, and 3 * ((32 / 2 + 4) / 4) + 1 = 16 bytes, fewer than
    // the full decode needs.
    QTest::newRow("hex pairs of 0xff") << true << high << 3 * ((high.size() / 2 + 4) / 4) + 1;
    // A 1-byte buffer has room only for the NUL, so 0 bytes of text are expected.
    QTest::newRow("hex, one-byte buffer") << true << QByteArray("5155493D") << 1;
    // Four bytes hold three decoded bytes and the NUL, far short of the whole text.
    QTest::newRow("Base64, short buffer") << false << QByteArray("QUJDREVGR0g=") << 4;
}

void TestCodec::ticketDecodersKeepToTheirBuffer()
{
    QFETCH(bool, hexLayer);
    QFETCH(QByteArray, in);
    QFETCH(int, size);

    // The unbounded `QByteArray` decoders give the full result that the bounded ones must cut.
    const QByteArray whole = hexLayer ? decodeTicketHex(in) : decodeTicketBase64(in);
    // The full result must be at least as long as the buffer, or no truncation would take place.
    QVERIFY(whole.size() >= size);
    GuardedBuffer out {size_t(size)};
    // Zeroes replace the filler so that only what the decoder writes can differ from the expected
    // prefix.
    std::memset(out.data(), 0, size_t(size));
    // Each bounded decoder writes at most size - 1 bytes plus a NUL and returns how many text
    // bytes it wrote.
    const int written = hexLayer ? MainWindow::mydecode(in.constData(), out.data(), size)
                                 : MainWindow::mydecodewithoutOX(in.constData(), out.data(), size);
    QCOMPARE(written, size - 1);
    QCOMPARE(out.bytes(), whole.left(size - 1) + '\0');
}

// No application object is created; this file constructs no widgets.
QTEST_APPLESS_MAIN(TestCodec)

#include "tst_codec.moc"
