#include "app/mainwindow.h"

#include "codec/ticketcodec.h"

#include <cstring>

// Hex pairs of 0x80 and above become two UTF-8 bytes each on the way to the Base64 text, so the
// decoded value can be longer than a buffer sized from the input: it is cut to the buffer, and the
// last byte of the buffer is left alone for the caller's terminator.
static int copyDecoded(const QByteArray &plain, char *out, int outSize)
{
    const int count = qBound(0, plain.size(), outSize - 1);
    if (count > 0)
        std::memcpy(out, plain.constData(), size_t(count));
    return count;
}

int MainWindow::mydecode(const char *in, char *out, int outSize)
{
    return copyDecoded(decodeTicketHex(QByteArray(in)), out, outSize);
}

int MainWindow::mydecodewithoutOX(const char *in, char *out, int outSize)
{
    return copyDecoded(decodeTicketBase64(QByteArray(in)), out, outSize);
}
