#include "broker/replyfile.h"

#include "app/logging.h"
#include "broker/logmask.h"
#include "platform/safefile.h"

#include <QNetworkReply>

QByteArray replyBody(QNetworkReply *reply)
{
    const QByteArray body = reply->readAll();
    if (reply->error() != QNetworkReply::NoError) {
        qCWarning(lcBroker) << "request failed:" << reply->errorString();
        return QByteArray();
    }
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
