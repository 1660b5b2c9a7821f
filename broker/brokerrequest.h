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

// Sends an HTTP GET for a composed broker URL through a new network access manager owned by
// parent, with a transfer time-out, and writes the URL (secrets masked) to the log. The caller
// connects the manager's finished() to its handler and calls releaseCall() once it has run.
BrokerCall sendBrokerGet(QObject *parent, const QString &urlText);

// Releases a finished reply and the manager that sent it.
void releaseCall(QNetworkReply *reply);

// Transfer time-out of every broker request; 30 s unless a test shortens it.
int brokerTransferTimeout();
void setBrokerTransferTimeout(int milliseconds);
