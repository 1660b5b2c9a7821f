#include "app/mainwindow.h"

#include "codec/ticketcodec.h"

#include <cstring>

// The callers size out from the input (see decodeTicketHex), so the bytes always fit.
void MainWindow::mydecode(char *in, char *out)
{
    const QByteArray plain = decodeTicketHex(QByteArray(in));
    std::memcpy(out, plain.constData(), size_t(plain.size()));
}

void MainWindow::mydecodewithoutOX(char *in, char *out)
{
    const QByteArray plain = decodeTicketBase64(QByteArray(in));
    std::memcpy(out, plain.constData(), size_t(plain.size()));
}
