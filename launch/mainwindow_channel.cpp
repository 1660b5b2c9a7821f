// The local message channel: two listeners through which the programs of a running session
// report progress (port 19999) and relay requests (port 29999).

#include "app/mainwindow.h"

#include "app/logging.h"
#include "app/messagedialog.h"
#include "launch/channelmessage.h"
#include "launch/winsowdialog.h"
#include "platform/processreaper.h"

#include <QMessageBox>
#include <QTcpServer>
#include <QTcpSocket>

static const quint16 statusPort = 19999;
static const quint16 relayPort = 29999;

// Only programs of this machine may drive the client: each port is listened on at both loopback
// addresses (a session program may reach "localhost" as either) and nowhere else, and a
// connection from anywhere else is dropped all the same.
static QTcpServer *startListener(QObject *owner, const QHostAddress &address, quint16 port)
{
    auto *server = new QTcpServer(owner);
    // A failed listen is only logged: the server is still returned and connected, so that port
    // simply never reports a connection while the other loopback address may still listen.
    if (!server->listen(address, port))
        qCWarning(lcChannel) << "cannot listen on" << address.toString() << "port" << port << ":"
                             << server->errorString();
    return server;
}

void MainWindow::slotStartServer()
{
    // The IPv4 and IPv6 listeners feed the same slot, which drains both of them whenever either
    // has a connection waiting.
    msgServer = startListener(this, QHostAddress::LocalHost, statusPort);
    msgServerV6 = startListener(this, QHostAddress::LocalHostIPv6, statusPort);
    connect(msgServer, &QTcpServer::newConnection, this, &MainWindow::slotNewConnect);
    connect(msgServerV6, &QTcpServer::newConnection, this, &MainWindow::slotNewConnect);
}

void MainWindow::slotStartServer2()
{
    msgServer2 = startListener(this, QHostAddress::LocalHost, relayPort);
    msgServer2V6 = startListener(this, QHostAddress::LocalHostIPv6, relayPort);
    connect(msgServer2, &QTcpServer::newConnection, this, &MainWindow::slotNewConnect2);
    connect(msgServer2V6, &QTcpServer::newConnection, this, &MainWindow::slotNewConnect2);
}

// Drains every pending connection of each listener given. The last loopback connection accepted
// becomes *socket, the one replies are written to. Earlier connections stay open and still deliver
// to reader, since readyRead is connected for each.
void MainWindow::acceptLocalConnection(
    const QList<QTcpServer *> &servers, QTcpSocket **socket, void (MainWindow::*reader)())
{
    for (QTcpServer *server : servers) {
        // A null entry in servers yields nullptr here and ends the loop for it.
        while (QTcpSocket *connection = server ? server->nextPendingConnection() : nullptr) {
            // Checked per connection even though the listeners are bound to loopback, so a
            // non-loopback peer never gets a reader or becomes *socket.
            if (!connection->peerAddress().isLoopback()) {
                qCWarning(lcChannel) << "refused connection from" << connection->peerAddress().toString();
                connection->abort();
                connection->deleteLater();
                continue;
            }
            *socket = connection;
            connect(connection, &QTcpSocket::readyRead, this, reader);
            // Clearing only when *socket still points here keeps a newer connection's pointer when
            // an older one closes; deleteLater is needed because the socket is still emitting this
            // signal.
            connect(connection, &QTcpSocket::disconnected, this, [socket, connection] {
                if (*socket == connection)
                    *socket = nullptr;
                connection->deleteLater();
            });
        }
    }
}

void MainWindow::slotNewConnect()
{
    acceptLocalConnection({msgServer, msgServerV6}, &msgSocket, &MainWindow::slotReadMesg);
}

void MainWindow::slotNewConnect2()
{
    acceptLocalConnection({msgServer2, msgServer2V6}, &msgSocket2, &MainWindow::slotReadMesg2);
}

// A message is read from the connection that delivered it, whichever connection came last.
static QString readMessage(QObject *sender)
{
    // qobject_cast gives null when the sender is not a socket, as when the slot is called
    // directly, and an empty message results; readAll takes everything buffered in one piece.
    auto *socket = qobject_cast<QTcpSocket *>(sender);
    return socket ? decodeChannelBytes(socket->readAll()) : QString();
}

void MainWindow::slotReadMesg()
{
    const QString message = readMessage(sender());
    qCDebug(lcChannel) << "received" << message;
    readChannelMessage(message);
}

void MainWindow::readChannelMessage(const QString &message)
{
    struct Progress
    {
        const char *label;
        int value;
    };
    const ChannelAction action = channelAction(message);
    switch (action) {
    case ChannelAction::Logon:
    case ChannelAction::StartShell:
    case ChannelAction::ShellOk:
    case ChannelAction::AppStart: {
        // Progress reports need the dialog beginSessionProgress creates; without one a stray
        // report is only logged.
        if (!progressDialog) {
            qCDebug(lcChannel) << "no launch in progress for" << message;
            return;
        }
        static const Progress steps[]
            = {{QT_TR_NOOP("正在启动shell会话"), 30}, {QT_TR_NOOP("正在启动shell会话"), 50},
                {QT_TR_NOOP("正在启动虚拟应用"), 65}, {QT_TR_NOOP("启动虚拟应用成功"), 100}};
        // The row is the action's offset from Logon, so the table must follow the order of these
        // four actions in ChannelAction: Logon takes row 0 and sets 30, AppStart row 3 and sets
        // 100.
        const Progress &step = steps[int(action) - int(ChannelAction::Logon)];
        progressDialog->setmessagelabel(tr(step.label));
        progressDialog->setprogressBarval(step.value);
        // Logon shows the dialog over the window; AppStart hides it and marks the session started,
        // which later silences the failure box.
        if (action == ChannelAction::Logon) {
            progressDialog->placeOver(this);
            progressDialog->show();
        } else if (action == ChannelAction::AppStart) {
            progressDialog->hide();
            sessionStarted = true;
        }
        return;
    }
    case ChannelAction::Close:
        // Close ends the named bundle's processes and deletes the floating window, nulling it so
        // showicon can create a new one.
        endBundleProcesses(QStringLiteral("X11.app"));
        if (floatWindow) {
            delete floatWindow;
            floatWindow = nullptr;
        }
        endLaunchProgress();
        return;
    case ChannelAction::SessionError:
        // The reason is only kept here; it is shown when Close arrives and the session never
        // started.
        sessionFailure = sessionErrorReason(message);
        qCInfo(lcChannel) << "session failed:" << sessionFailure;
        return;
    case ChannelAction::ShowIcon:
        showicon();
        return;
    case ChannelAction::None:
        return;
    }
}

// The session has ended: its progress box goes, and a session that never reached its application
// says why (a normal end says nothing).
void MainWindow::endLaunchProgress()
{
    // Without a progress dialog there is no launch to end, so a second Close shows no further box.
    if (!progressDialog)
        return;
    progressDialog->close();
    progressDialog->deleteLater();
    progressDialog = nullptr;
    if (sessionStarted)
        return;
    const QString text = sessionFailure.isEmpty() ? tr("远程应用未能启动。")
                                                  : tr("远程应用未能启动：%1").arg(sessionFailure);
    // Not modal: the channel goes on while the box is up, and the reason is shown as plain text.
    auto *box = new QMessageBox(QMessageBox::Warning, tr("warning"), text, QMessageBox::Ok, this);
    box->setTextFormat(Qt::PlainText);
    // WA_DeleteOnClose frees the box once closed, and open() returns at once instead of running a
    // nested loop.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void MainWindow::slotReadMesg2()
{
    const QString message = readMessage(sender());
    qCDebug(lcChannel) << "received on the relay port" << message;
    // Accepted messages go to the status-port peer in msgSocket, not back to the relay peer.
    if (isRelayMessage(message))
        slotSendMesg(message);
}

static void sendTo(QTcpSocket *socket, const QString &text)
{
    // Text for a missing or unconnected peer is dropped, not queued for a later connection.
    if (!socket || socket->state() != QAbstractSocket::ConnectedState) {
        qCDebug(lcChannel) << "no peer for" << text;
        return;
    }
    socket->write(encodeChannelText(text));
}

void MainWindow::slotSendMesg(QString text)
{
    sendTo(msgSocket, text);
}

void MainWindow::slotSendMesg2(QString text)
{
    sendTo(msgSocket2, text);
}

void MainWindow::showicon()
{
    if (floatWindow)
        return;
    floatWindow = new WinsowDialog(this);
    // Clicks on the floating window reach the status-port peer the same way relayed messages do.
    connect(floatWindow, &WinsowDialog::senttordp, this, &MainWindow::slotSendMesg);
    floatWindow->show();
}
