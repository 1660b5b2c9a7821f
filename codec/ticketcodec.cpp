#include "codec/ticketcodec.h"

#include "codec/codec.h"

#include <QString>

#include <vector>

QByteArray decodeTicketHex(const QByteArray &hexText)
{
    std::vector<int> values(size_t(hexText.size() / 2 + 1), 0);
    strtodec(hexText.constData(), hexText.size(), values.data());

    // Each value stands for the Latin-1 character of the same number; the Base64 text ends at
    // the first NUL of its UTF-8 form.
    QString characters;
    characters.reserve(int(values.size()));
    for (int value : values)
        characters.append(QChar(ushort(value)));
    QByteArray base64Text = characters.toUtf8();
    const int nul = base64Text.indexOf('\0');
    if (nul >= 0)
        base64Text.truncate(nul);
    return decodeTicketBase64(base64Text);
}

QByteArray decodeTicketBase64(const QByteArray &base64Text)
{
    const int length = base64Text.size();
    int count = 3 * ((length + 3) / 4);
    if (length >= 1 && base64Text.at(length - 1) == '=') {
        --count;
        if (length >= 2 && base64Text.at(length - 2) == '=')
            --count;
    }
    const QByteArray scrambled = laxBase64Decode(base64Text);
    return decryptBrokerBytes(scrambled.left(qMin(count, scrambled.size())));
}
