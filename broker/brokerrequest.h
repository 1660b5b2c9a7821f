#pragma once

#include <QString>

class QNetworkAccessManager;
class QNetworkReply;
class QObject;

struct BrokerCall
{
    QNetworkAccessManager *manager = nullptr;
    QNetworkReply *reply = nullptr;
};

// Limits of every broker request. A request that breaks one is aborted and ends as a failed
// request, the same way as one to an unreachable broker.
struct BrokerLimits
{
    int stallMs = 30000; // without any progress
    int deadlineMs = 60000; // from the start, however slowly data keeps coming
    qint64 maxBody = 64 * 1024 * 1024; // bytes of the reply body
};

// The limits of the requests sent from now on; tests shorten them.
BrokerLimits brokerLimits();
void setBrokerLimits(const BrokerLimits &limits);

// Sends an HTTP GET for a composed broker URL through a new network access manager owned by
// parent, within the limits above, and writes the URL (secrets masked) to the log. The caller
// connects the manager's finished() to its handler and calls releaseCall() once it has run.
BrokerCall sendBrokerGet(QObject *parent, const QString &urlText);

// Releases a finished reply and the manager that sent it.
void releaseCall(QNetworkReply *reply);

// Why a finished broker request failed, in words a handler can turn into a message.
struct RequestFailure
{
    enum Kind {
        None, // the request succeeded
        Refused, // nothing listens on the port
        HostNotFound,
        TimedOut, // no progress for too long, or over the deadline
        TooLarge, // the body broke the size limit
        Closed, // the broker closed the connection without an answer
        HttpStatus, // an HTTP error status, in httpStatus
        Secure, // TLS handshake or certificate
        Other, // anything else, described in detail
    };
    Kind kind = None;
    int httpStatus = 0;
    QString detail; // Qt's description, secrets masked
};

RequestFailure requestFailure(const QNetworkReply *reply);
