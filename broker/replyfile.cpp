#include "broker/replyfile.h"

#include "app/logging.h"
#include "broker/logmask.h"
#include "platform/safefile.h"

#include <QNetworkReply>

QByteArray replyBody(QNetworkReply *reply)
{
    // An aborted reply is closed and cannot be read; and the error text of an HTTP error quotes
    // the whole URL, password included.
    if (reply->error() != QNetworkReply::NoError) {
        qCWarning(lcBroker) << "request failed:" << maskedUrl(reply->errorString());
        return QByteArray();
    }
    const QByteArray body = reply->readAll();
    qCDebug(lcBroker).noquote() << "reply body:" << maskedReplyBody(body);
    return body;
}

bool writeReplyFile(const QString &path, const QByteArray &body)
{
    return writeFileReplacing(path, body);
}

QString iniText(const QSettings &settings, const QString &key)
{
    const QVariant value = settings.value(key);
    if (value.type() == QVariant::StringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}
