#include "broker/brokerrequest.h"

#include "app/logging.h"
#include "broker/logmask.h"
#include "broker/requesturls.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

static BrokerLimits limits;
// Set on a reply that this file aborts, so that its failure names the limit it broke.
static const char stoppedProperty[] = "brokerLimitBroken";

BrokerLimits brokerLimits()
{
    return limits;
}

void setBrokerLimits(const BrokerLimits &newLimits)
{
    limits = newLimits;
}

static void stopReply(QNetworkReply *reply, RequestFailure::Kind why)
{
    if (reply->isFinished())
        return;
    qCWarning(lcBroker) << (why == RequestFailure::TooLarge ? "reply over the size limit"
                                                            : "request over its deadline");
    reply->setProperty(stoppedProperty, int(why));
    reply->abort();
}

BrokerCall sendBrokerGet(QObject *parent, const QString &urlText)
{
    qCDebug(lcBroker).noquote() << "GET" << maskedUrl(urlText);
    QNetworkRequest request(brokerUrl(urlText));
    request.setTransferTimeout(limits.stallMs);
    BrokerCall call;
    call.manager = new QNetworkAccessManager(parent);
    QNetworkReply *reply = call.manager->get(request);
    call.reply = reply;

    // The transfer time-out restarts with every byte; a broker that drips keeps within it.
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(
        deadline, &QTimer::timeout, reply, [reply] { stopReply(reply, RequestFailure::TimedOut); });
    deadline->start(limits.deadlineMs);

    // The body is held in memory until the handler reads it: stop as soon as it is known to be too
    // large, from the announced length or from what has arrived.
    const qint64 maxBody = limits.maxBody;
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBody] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > maxBody)
            stopReply(reply, RequestFailure::TooLarge);
    });
    // Nothing is read before finished(): what is available is all that has come.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, maxBody] {
        if (reply->bytesAvailable() > maxBody)
            stopReply(reply, RequestFailure::TooLarge);
    });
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

RequestFailure requestFailure(const QNetworkReply *reply)
{
    RequestFailure failure;
    const QVariant stopped = reply->property(stoppedProperty);
    if (stopped.isValid()) {
        failure.kind = RequestFailure::Kind(stopped.toInt());
        return failure;
    }
    switch (reply->error()) {
    case QNetworkReply::NoError:
        break;
    case QNetworkReply::ConnectionRefusedError:
        failure.kind = RequestFailure::Refused;
        break;
    case QNetworkReply::HostNotFoundError:
        failure.kind = RequestFailure::HostNotFound;
        break;
    // Qt ends a transfer without progress by cancelling it; no one else cancels a broker request
    // whose failure is still read.
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        failure.kind = RequestFailure::TimedOut;
        break;
    case QNetworkReply::RemoteHostClosedError:
        failure.kind = RequestFailure::Closed;
        break;
    case QNetworkReply::SslHandshakeFailedError:
        failure.kind = RequestFailure::Secure;
        break;
    default:
        failure.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        failure.kind = failure.httpStatus >= 400 ? RequestFailure::HttpStatus : RequestFailure::Other;
        failure.detail = maskedUrl(reply->errorString());
        break;
    }
    return failure;
}
