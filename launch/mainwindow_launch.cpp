// Session launch: activating a row (a folder opens in place, an entry asks for a launch ticket),
// and the launch reply that starts the remote-desktop client.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/logging.h"
#include "app/messagedialog.h"
#include "broker/brokerrequest.h"
#include "broker/logmask.h"
#include "broker/replyfile.h"
#include "broker/requesturls.h"
#include "codec/ticketcodec.h"
#include "launch/launchticket.h"
#include "launch/testthread.h"
#include "launch/winsowdialog.h"
#include "platform/hostresolver.h"
#include "platform/safefile.h"
#include "platform/sharedfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QStatusBar>

static const char replyFileProperty[] = "launchReplyFile";
static const char entryNameProperty[] = "launchEntryName";

void MainWindow::on_listWidget_activated(const QModelIndex &index)
{
    const int row = index.row();
    if (row < 0 || row >= pixList.size())
        return;
    // A folder row knows its folder: two folders may well share an icon path.
    const int folder = pixList.at(row).folder;
    if (folder >= 0 && folder < folderList.size()) {
        openFolder(folderList.at(folder));
        return;
    }
    launchRecord(pixList.at(row));
}

void MainWindow::openFolder(const AppFolder &folder)
{
    // Until a list being built is complete, its folder rows stay closed.
    if (appListBuilding())
        return;
    const QString appListGroup = folder.appListGroup;
    showListHeading(&folder);
    ui->BackButton->show();
    ui->listWidget->clear();
    pixList.clear();
    const QList<AppListEntry> entries
        = readFolderEntries(sharedFilePath(QStringLiteral("test2.ini")), appListGroup);
    const QString shared = sharedFolderPath();
    for (const AppListEntry &entry : entries)
        addRow(entryRow(entry, shared));
    folderList.clear();
}

void MainWindow::launchRecord(const pixinfo &record)
{
    // One request per entry at a time: a second double click while the first is on its way would
    // start a second session.
    const QPointer<QNetworkReply> outstanding = launchReplies.value(record.appId);
    if (outstanding && outstanding->isRunning()) {
        qCDebug(lcLaunch) << "launch of" << record.appId << "already requested";
        return;
    }
    selectedId = record.appId;
    launchReplyFile = selectedId + QStringLiteral(".ini");
    // The id names the reply file in the shared folder: it must stay a plain file name.
    if (!isPlainFileName(launchReplyFile) || selectedId.isEmpty()) {
        qCWarning(lcLaunch) << "refused application id" << selectedId;
        QMessageBox::warning(this, tr("warning"), tr("不能打开这个服务器，请选择其他服务器！"));
        return;
    }

    QString url;
    if (curVirtulType == QLatin1String("Desktop")) {
        judgestatus(record.powerState);
        setPowerButtonsVisible(true);
        url = launchUrlDesktop(
            {logonServerUrl, logonPort, agentPage, QString::fromUtf8(logonUser), password, domainInput},
            selectedId);
    } else if (curVirtulType == QLatin1String("Application")) {
        url = launchUrlApplication({logonServerUrl, logonPort, QString(), QString::fromUtf8(logonUser),
                                       QString::fromLatin1(logonPwd), QString()},
            selectedId);
    } else {
        return;
    }
    const BrokerCall call = sendLoginRequest(url);
    netManager = call.manager;
    netReply = call.reply;
    launchReplies.insert(selectedId, netReply);
    // Each reply keeps the name of its own reply file, so that two launches never mix them up.
    netReply->setProperty(replyFileProperty, launchReplyFile);
    netReply->setProperty(entryNameProperty, record.text);
    connect(netManager, &QNetworkAccessManager::finished, this, &MainWindow::replyFinished);
    ui->statusBar->showMessage(tr("正在启动：%1").arg(record.text));
}

void MainWindow::replyFinished(QNetworkReply *reply)
{
    const QByteArray body = replyBody(reply);
    const QString path = sharedFilePath(reply->property(replyFileProperty).toString());
    const QString name = reply->property(entryNameProperty).toString();
    if (reply == netReply) {
        netReply = nullptr;
        netManager = nullptr;
    }
    releaseCall(reply);
    launchReplyFile = path;

    const LaunchTicket ticket = writeReplyFile(path, body) ? readLaunchTicket(path) : LaunchTicket();
    qCDebug(lcLaunch) << "launch result" << ticket.result;
    if (!ticket.granted()) {
        refuseLaunch(tr("不能打开这个服务器，请选择其他服务器！"));
        return;
    }
    const QString type = curVirtulType;
    if (type != QLatin1String("Desktop") && type != QLatin1String("Application")) {
        ui->statusBar->clearMessage();
        return;
    }
    QString host;
    int port = 0;
    if (!splitServerAddress(ticket.serverAddress, &host, &port)) {
        refuseLaunch(tr("can not connect this desktop,please change other desktop"));
        return;
    }

    SessionValues values;
    values.login.user = QString::fromUtf8(decodeTicketHex(ticket.loginUser.toLatin1()));
    values.login.password = QString::fromUtf8(decodeTicketHex(ticket.loginPassword.toLatin1()));
    if (type == QLatin1String("Desktop")) {
        values.login.domain = QString::fromUtf8(decodeTicketHex(ticket.loginDomain.toLatin1()));
        // rdesktop2 takes the user name as an operand: one that starts with "-" would be options.
        if (!isSafeUserName(values.login.user)) {
            qCWarning(lcLaunch) << "refused ticket: its user name starts with \"-\"";
            refuseLaunch(tr("不能打开这个服务器，请选择其他服务器！"));
            return;
        }
    } else {
        values.shell = QString::fromUtf8(decodeTicketBase64(ticket.velShellPath.toLatin1()));
        const QString unsafe = unsafeShellValue(ticket, values.shell);
        if (!unsafe.isEmpty()) {
            qCWarning(lcLaunch) << "refused ticket: its" << unsafe
                                << "would add switches to the remote shell";
            refuseLaunch(tr("不能打开这个服务器，请选择其他服务器！"));
            return;
        }
        if (progressDialog)
            progressDialog->deleteLater();
        progressDialog = new MessageDialog(this);
        floatWindow = nullptr;
        sessionFailure.clear();
        sessionStarted = false;
    }
    // Resolving may take a while; the window keeps answering, and the launch goes on afterwards.
    resolveHost(host, this,
        [this, ticket, values, type, host, port, name](const QString &address, const QString &error) {
            if (address.isEmpty()) {
                refuseLaunch(tr("无法解析服务器地址 %1：%2").arg(host, error));
                return;
            }
            qCDebug(lcLaunch, "ser_ip = %s", qPrintable(address));
            startSession(ticket, values, type, address + QLatin1Char(':') + QString::number(port), name);
        });
}

void MainWindow::refuseLaunch(const QString &text)
{
    ui->statusBar->clearMessage();
    QMessageBox::warning(this, tr("warning"), text);
}

void MainWindow::startSession(const LaunchTicket &ticket, const SessionValues &values, const QString &type,
    const QString &target, const QString &name)
{
    qCDebug(lcLaunch) << "target" << target;
    LaunchCommand command;
    if (type == QLatin1String("Desktop")) {
        command = rdesktopCommand(QDir::currentPath(), values.login, ticket, target);
        qCDebug(lcLaunch).noquote() << "cmd2 =" << command.program
                                    << maskedArguments(command.arguments).join(QLatin1Char(' '));
    } else {
        qCDebug(lcLaunch, "mydest_shell = %s", qPrintable(values.shell));
        const QString shellArgument = remoteShellArgument(
            {values.shell, QString::fromUtf8(logonUser), QString::fromLatin1(logonPwd)}, ticket);
        command = freeRdpCommand(QCoreApplication::applicationDirPath(), values.login, logonResolution,
            shellArgument, ticket, target);
        qCDebug(lcLaunch).noquote() << command.program
                                    << maskedArguments(command.arguments).join(QLatin1Char(' '));
    }

    // Starting a process takes milliseconds of copying the client's memory maps: never on the
    // window's thread.
    auto *thread = new TestThread;
    launchThread = thread;
    thread->setMessage(command.program);
    thread->setArguments(command.arguments);
    connect(thread, &TestThread::startFailed, this,
        [this](const QString &program) { refuseLaunch(tr("无法启动远程桌面程序：%1").arg(program)); });
    connect(thread, &TestThread::programStarted, this,
        [this, name] { ui->statusBar->showMessage(tr("已启动：%1").arg(name), 5000); });
    connect(thread, &QThread::finished, this, [this, thread] {
        if (launchThread == thread)
            launchThread = nullptr;
        thread->deleteLater();
    });
    thread->start(QThread::InheritPriority);
}
