// Desktop power operations: the five power buttons, PowerOperate and its reply.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/logging.h"
#include "app/showtextdialog.h"
#include "broker/brokerrequest.h"
#include "broker/replyfile.h"
#include "broker/requesturls.h"

#include <QDeadlineTimer>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>

// A relative name, so the reply file is written and read in the process's working directory.
static const char powerReplyFile[] = "powermanager.ini";
// The desktop a power request operates, kept with its reply: the selection may change meanwhile.
static const char operatedIdProperty[] = "operatedId";

void MainWindow::on_poweronButton_clicked()
{
    startPowerOperation(PowerOperationKind::PowerOn);
}

void MainWindow::on_poweroffButton_clicked()
{
    startPowerOperation(PowerOperationKind::PowerOff);
}

void MainWindow::on_restartButton_clicked()
{
    startPowerOperation(PowerOperationKind::Restart);
}

void MainWindow::on_hunguptoolButton_clicked()
{
    startPowerOperation(PowerOperationKind::HangUp);
}

void MainWindow::on_resumeButton_clicked()
{
    startPowerOperation(PowerOperationKind::Resume);
}

// Each operation has its own slot so that a connection names its operation; all five slots end in
// handlePowerReply.
void MainWindow::replyStarVM(QNetworkReply *reply)
{
    handlePowerReply(PowerOperationKind::PowerOn, reply);
}

void MainWindow::replyShutdownVM(QNetworkReply *reply)
{
    handlePowerReply(PowerOperationKind::PowerOff, reply);
}

void MainWindow::replyRebootVM(QNetworkReply *reply)
{
    handlePowerReply(PowerOperationKind::Restart, reply);
}

void MainWindow::replyForceShutdownVM(QNetworkReply *reply)
{
    handlePowerReply(PowerOperationKind::HangUp, reply);
}

void MainWindow::replyForceRebootVM(QNetworkReply *reply)
{
    handlePowerReply(PowerOperationKind::Resume, reply);
}

void MainWindow::startPowerOperation(PowerOperationKind kind)
{
    const PowerOperation &operation = powerOperation(kind);
    // Until the next click on a row re-applies its status, no second operation can start.
    setPowerButtons(PowerButtons());
    // The buttons were disabled above this check, so they stay off even when nothing is sent for a
    // non-Desktop type or without a selection.
    if (curVirtulType != QLatin1String("Desktop"))
        return;
    if (operation.needsSelection && ui->listWidget->selectedItems().isEmpty()) {
        QMessageBox::information(this, tr("info"), tr("请选择一个选项！！！"));
        return;
    }

    closeWaitDialog();
    waitDialog = new ShowTextDialog(this);
    waitDialog->settexttolabel(tr(operation.waitFirst) + QLatin1Char('\n') + tr(operation.waitSecond));
    waitDialog->show();

    // If several rows carry selectedId, the last one's serverId is used; if none does, it stays
    // empty.
    QString serverId;
    for (const pixinfo &record : qAsConst(pixList)) {
        if (record.appId == selectedId)
            serverId = record.serverId;
    }
    // Built from the accepted login's copies (logonServerUrl, logonPort, logonUser), not from the
    // fields as typed now.
    const BrokerLogin login {
        logonServerUrl, logonPort, agentPage, QString::fromUtf8(logonUser), password, domainInput};
    // sendLoginRequest records the reply, so a new login's abortLoginRequests drops this request
    // too.
    const BrokerCall call = sendLoginRequest(
        powerOperateUrl(login, serverId, desktopIdFor(selectedId), QLatin1String(operation.code)));
    // Kept on the reply, so the handler restores or names the row that was operated even if the
    // selection changes meanwhile.
    call.reply->setProperty(operatedIdProperty, selectedId);
    void (MainWindow::*handler)(QNetworkReply *) = nullptr;
    switch (kind) {
    case PowerOperationKind::PowerOn:
        handler = &MainWindow::replyStarVM;
        break;
    case PowerOperationKind::PowerOff:
        handler = &MainWindow::replyShutdownVM;
        break;
    case PowerOperationKind::Restart:
        handler = &MainWindow::replyRebootVM;
        break;
    case PowerOperationKind::HangUp:
        handler = &MainWindow::replyForceShutdownVM;
        break;
    case PowerOperationKind::Resume:
        handler = &MainWindow::replyForceRebootVM;
        break;
    }
    // The manager was made for this request alone, so its finished() carries only this reply.
    connect(call.manager, &QNetworkAccessManager::finished, this, handler);
}

void MainWindow::handlePowerReply(PowerOperationKind kind, QNetworkReply *reply)
{
    // The body and the property are read before releaseCall releases the reply.
    const QByteArray body = replyBody(reply);
    const QString operatedId = reply->property(operatedIdProperty).toString();
    releaseCall(reply);
    QString code;
    // If the file cannot be written, code stays empty and counts as a failure.
    if (writeReplyFile(QString::fromLatin1(powerReplyFile), body)) {
        const QSettings result(QString::fromLatin1(powerReplyFile), QSettings::IniFormat);
        code = iniText(result, QStringLiteral("Result/Result"));
    }

    // Only a Result of exactly "0" is success. Any other value, a missing key or an empty body
    // restores the operated row's buttons from its status and shows the failure text.
    if (code != QLatin1String("0")) {
        closeWaitDialog();
        for (const pixinfo &record : qAsConst(pixList)) {
            if (record.appId == operatedId)
                judgestatus(record.powerState);
        }
        QMessageBox::information(this, tr("info"), tr(powerOperation(kind).failureText));
        return;
    }

    // The desktop needs time to change state; the window keeps answering meanwhile, with the wait
    // box up, counting down, and the power buttons disabled. A login started during the wait
    // cancels it.
    const PowerOperation &operation = powerOperation(kind);
    // If no matching row has a non-empty name, the message shows the id itself.
    QString desktop = operatedId;
    for (const pixinfo &record : qAsConst(pixList)) {
        if (record.appId == operatedId && !record.name.isEmpty())
            desktop = record.name;
    }
    // Any wait or refresh of an earlier operation is dropped, so only one timer leads to
    // finishPowerSuccess.
    cancelPowerRefresh();
    powerWait = new QTimer(this);
    powerWait->setSingleShot(true);
    connect(powerWait, &QTimer::timeout, this, [this, kind, desktop] {
        powerWait->deleteLater();
        powerWait = nullptr;
        finishPowerSuccess(kind);
        statusBar()->showMessage(tr(powerOperation(kind).successText).arg(desktop), 15000);
    });
    // A positive powerWaitOverride() replaces the operation's own wait; zero or a negative value
    // keeps operation.waitMs.
    const int waitMs = powerWaitOverride() > 0 ? powerWaitOverride() : operation.waitMs;
    powerWait->start(waitMs);

    // The box of this operation only: a later operation or login brings its own.
    const QPointer<ShowTextDialog> box = waitDialog;
    const QDeadlineTimer end(waitMs);
    auto showTimeLeft = [this, kind, box, end] {
        if (!box || box != waitDialog)
            return;
        // Rounds up: 2500 ms left shows 3 seconds, and exactly 2000 ms shows 2, so 0 shows only at
        // the end.
        const int secondsLeft = int((end.remainingTime() + 999) / 1000);
        box->settexttolabel(tr(powerOperation(kind).waitFirst) + QLatin1Char('\n')
            + tr(powerOperation(kind).waitSecond) + QLatin1Char(' ')
            + tr("还剩 %n 秒", nullptr, secondsLeft));
    };
    showTimeLeft();
    // Parented to powerWait, so the tick goes with it whether the wait times out or
    // cancelPowerRefresh drops it.
    auto *tick = new QTimer(powerWait);
    connect(tick, &QTimer::timeout, this, showTimeLeft);
    tick->start(1000);
}

void MainWindow::finishPowerSuccess(PowerOperationKind kind)
{
    closeWaitDialog();
    setPowerButtons(powerOperation(kind).afterSuccess);
    // finishAppList sees this flag, leaves the wait box and the OK button alone, and resets the
    // flag.
    refreshAfterPower = 1;
    // The refreshed list brings the desktop's new status; it is appended from row 0, so the old
    // records go with the old rows.
    clearApplicationList();

    // Uses the current login fields rather than the logon copies. The list is handled by
    // replyFinished3, the same handler a login's list uses.
    const BrokerLogin login {serverUrl, serverPort, agentPage, userName, password, domain};
    const BrokerCall call = sendLoginRequest(appListUrlDesktop(login));
    // These are what cancelPowerRefresh aborts if a login starts before the refreshed list
    // arrives.
    powerManager = call.manager;
    powerReply = call.reply;
    connect(powerManager, &QNetworkAccessManager::finished, this, &MainWindow::replyFinished3);
}

// Drops a pending wait or list refresh of an earlier power operation.
void MainWindow::cancelPowerRefresh()
{
    if (powerWait) {
        powerWait->stop();
        powerWait->deleteLater();
        powerWait = nullptr;
    }
    if (powerReply) {
        // Disconnected first: an aborted reply still emits finished(), which would otherwise run
        // replyFinished3.
        disconnect(powerManager, nullptr, this, nullptr);
        powerReply->abort();
        releaseCall(powerReply);
        powerReply = nullptr;
        powerManager = nullptr;
    }
    // Reset even when nothing was pending, so that the next list takes finishAppList's normal path
    // of closing the box.
    refreshAfterPower = 0;
}
