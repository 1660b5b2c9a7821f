#include "broker/brokerrequest.h"

#include "app/logging.h"
#include "broker/logmask.h"
#include "broker/requesturls.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

static int transferTimeout = 30000;

int brokerTransferTimeout()
{
    return transferTimeout;
}

void setBrokerTransferTimeout(int milliseconds)
{
    transferTimeout = milliseconds;
}

BrokerCall sendBrokerGet(QObject *parent, const QString &urlText)
{
    qCDebug(lcBroker).noquote() << "GET" << maskedUrl(urlText);
    QNetworkRequest request(brokerUrl(urlText));
    request.setTransferTimeout(transferTimeout);
    BrokerCall call;
    call.manager = new QNetworkAccessManager(parent);
    call.reply = call.manager->get(request);
    return call;
}

void releaseCall(QNetworkReply *reply)
{
    if (!reply)
        return;
    if (QNetworkAccessManager *manager = reply->manager())
        manager->deleteLater();
    reply->deleteLater();
}
