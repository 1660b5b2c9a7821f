// Session launch: activating a row (a folder opens in place, an entry asks for a launch ticket),
// and the launch reply that starts the remote-desktop client.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/logging.h"
#include "app/messagedialog.h"
#include "broker/brokerrequest.h"
#include "broker/replyfile.h"
#include "broker/requesturls.h"
#include "launch/launchticket.h"
#include "launch/testthread.h"
#include "launch/winsowdialog.h"
#include "platform/safefile.h"
#include "platform/sharedfolder.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QStatusBar>
#include <QThreadPool>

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

    // Reading the ticket, resolving the host, starting the program and storing the reply file wait
    // for the network and the disk: one worker does them all, so that the window keeps answering.
    const SessionContext context {QDir::currentPath(), QCoreApplication::applicationDirPath(),
        QString::fromUtf8(logonUser), QString::fromLatin1(logonPwd), logonResolution};
    auto *launch = new TestThread(path, body, curVirtulType, context);
    connect(launch, &TestThread::refused, this, &MainWindow::launchRefused);
    connect(launch, &TestThread::sessionStarting, this, &MainWindow::beginSessionProgress);
    connect(launch, &TestThread::startFailed, this,
        [this](const QString &program) { refuseLaunch(tr("无法启动远程桌面程序：%1").arg(program)); });
    connect(launch, &TestThread::programStarted, this,
        [this, name] { ui->statusBar->showMessage(tr("已启动：%1").arg(name), 5000); });
    QThreadPool::globalInstance()->start(launch);
}

void MainWindow::launchRefused(const PreparedLaunch &launch)
{
    using Refusal = PreparedLaunch::Refusal;
    switch (launch.refusal) {
    case Refusal::None:
        return;
    case Refusal::NotGranted:
    case Refusal::UnsafeValue:
        refuseLaunch(tr("不能打开这个服务器，请选择其他服务器！"));
        return;
    case Refusal::UnknownType:
        ui->statusBar->clearMessage();
        return;
    case Refusal::NoAddress:
        refuseLaunch(tr("can not connect this desktop,please change other desktop"));
        return;
    case Refusal::Unresolved:
        refuseLaunch(tr("无法解析服务器地址 %1：%2").arg(launch.host, launch.resolveError));
        return;
    }
}

// A new session reports on the local channel to a new progress dialog and floating window.
void MainWindow::beginSessionProgress()
{
    if (progressDialog)
        progressDialog->deleteLater();
    progressDialog = new MessageDialog(this);
    floatWindow = nullptr;
    sessionFailure.clear();
    sessionStarted = false;
}

void MainWindow::refuseLaunch(const QString &text)
{
    ui->statusBar->clearMessage();
    QMessageBox::warning(this, tr("warning"), text);
}
