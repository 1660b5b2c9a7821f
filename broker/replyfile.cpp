/*
 * Reads finished broker replies and parses their INI form. replyBody returns a successful reply's
 * body and logs it masked, or only its beginning once it passes 64 KiB. writeReplyFile stores a
 * body through writeFileReplacing. IniReply splits a body line by line into groups of key and
 * value views that point into its own buffer. view, value and text look those up, and the latter
 * two return copies.
 */
#include "broker/replyfile.h"

#include "app/logging.h"
#include "broker/logmask.h"
#include "platform/safefile.h"

#include <QNetworkReply>

#include <cstring>

// A list reply runs to tens of megabytes of icon digits; the log gets its beginning.
static const int loggedBodyLimit = 64 * 1024;

QByteArray replyBody(QNetworkReply *reply)
{
    // An aborted reply is closed and cannot be read; and the error text of an HTTP error quotes
    // the whole URL, password included.
    if (reply->error() != QNetworkReply::NoError) {
        qCWarning(lcBroker) << "request failed:" << maskedUrl(reply->errorString());
        return QByteArray();
    }
    const QByteArray body = reply->readAll();
    if (lcBroker().isDebugEnabled()) {
        if (body.size() <= loggedBodyLimit) {
            qCDebug(lcBroker).noquote() << "reply body:" << maskedReplyBody(body);
        } else {
            // Cut at a line end, so that no masked value is cut in half.
            const int end = body.lastIndexOf('\n', loggedBodyLimit);
            qCDebug(lcBroker).noquote()
                << "reply body (" << body.size()
                << "bytes, beginning):" << maskedReplyBody(body.left(end < 0 ? 0 : end));
        }
    }
    return body;
}

bool writeReplyFile(const QString &path, const QByteArray &body)
{
    return writeFileReplacing(path, body);
}

QString iniText(const QSettings &settings, const QString &key)
{
    const QVariant value = settings.value(key);
    // The settings reader returns a value containing commas as a string list; joining with ','
    // turns ["a", "b"] back into "a,b".
    if (value.type() == QVariant::StringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

static bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

IniReply::IniReply(const QByteArray &bytes)
    : body(bytes)
{
    // Every fromRawData view stored in groups points into the member body, not into the argument,
    // so the views stay valid as long as this object's body does.
    const char *data = body.constData();
    int pos = body.startsWith("\xef\xbb\xbf") ? 3 : 0;
    const int size = body.size();
    QHash<QByteArray, QByteArray> *group = nullptr;
    while (pos < size) {
        // Each pass handles one line, from pos to the next '\n' or the end of the body; a '\r'
        // before the newline is trimmed as a blank.
        const void *newline = std::memchr(data + pos, '\n', size_t(size - pos));
        const int lineEnd = newline ? int(static_cast<const char *>(newline) - data) : size;
        int begin = pos;
        int end = lineEnd;
        pos = lineEnd + 1;
        while (begin < end && isBlank(data[begin]))
            ++begin;
        while (end > begin && isBlank(data[end - 1]))
            --end;
        if (begin == end || data[begin] == ';' || data[begin] == '#')
            continue;
        // A section line needs '[' first and ']' last after trimming, so "[ Desktop ]" names group
        // "Desktop". Naming a group again reaches the same inner hash, so the keys of repeated
        // sections merge.
        if (data[begin] == '[' && data[end - 1] == ']' && end - begin >= 2) {
            int nameBegin = begin + 1;
            int nameEnd = end - 1;
            while (nameBegin < nameEnd && isBlank(data[nameBegin]))
                ++nameBegin;
            while (nameEnd > nameBegin && isBlank(data[nameEnd - 1]))
                --nameEnd;
            // Keys of a nameless group are as unreachable as those before the first group.
            group = nameBegin == nameEnd
                ? nullptr
                : &groups[QByteArray::fromRawData(data + nameBegin, nameEnd - nameBegin)];
            continue;
        }
        // Only the first '=' splits the line, so "PWD=a=b" gives key "PWD" and value "a=b". Lines
        // without '=', lines before any group and empty keys are skipped.
        const void *equals = std::memchr(data + begin, '=', size_t(end - begin));
        if (!equals || !group)
            continue;
        const int split = int(static_cast<const char *>(equals) - data);
        int keyEnd = split;
        while (keyEnd > begin && isBlank(data[keyEnd - 1]))
            --keyEnd;
        if (keyEnd == begin)
            continue;
        int valueBegin = split + 1;
        while (valueBegin < end && isBlank(data[valueBegin]))
            ++valueBegin;
        int valueEnd = end;
        // Only one enclosing pair of quotes is removed: "\"x\"" becomes x, while a single quote
        // character is kept.
        if (valueEnd - valueBegin >= 2 && data[valueBegin] == '"' && data[valueEnd - 1] == '"') {
            ++valueBegin;
            --valueEnd;
        }
        // insert replaces an existing key, which is why a duplicate keeps its last value.
        group->insert(QByteArray::fromRawData(data + begin, keyEnd - begin),
            QByteArray::fromRawData(data + valueBegin, valueEnd - valueBegin));
    }
}

QByteArray IniReply::view(const QByteArray &group, const QByteArray &key) const
{
    const auto found = groups.constFind(group);
    return found == groups.constEnd() ? QByteArray() : found->value(key);
}

QByteArray IniReply::value(const QByteArray &group, const QByteArray &key) const
{
    const QByteArray raw = view(group, key);
    // Building from data and size makes a deep copy, detached from body, unlike the view.
    return QByteArray(raw.constData(), raw.size());
}

QString IniReply::text(const QByteArray &group, const QByteArray &key) const
{
    const QByteArray raw = view(group, key);
    // Latin-1 maps each byte to one character, so GBK bytes pass through undecoded.
    return QString::fromLatin1(raw.constData(), raw.size());
}
