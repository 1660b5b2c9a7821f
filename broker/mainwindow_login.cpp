// The login: the login button, the config.txt probe and the request for the application list.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/logging.h"
#include "app/showtextdialog.h"
#include "broker/brokerrequest.h"
#include "broker/replyfile.h"
#include "broker/requesturls.h"
#include "codec/codec.h"
#include "platform/sharedfolder.h"

#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>

#include <utility>

// Why a request failed, in the words of the failed-connection message.
static QString failureCause(const RequestFailure &failure)
{
    switch (failure.kind) {
    case RequestFailure::None:
        break;
    case RequestFailure::Refused:
        return MainWindow::tr("连接被拒绝");
    case RequestFailure::HostNotFound:
        return MainWindow::tr("找不到服务器");
    case RequestFailure::TimedOut:
        return MainWindow::tr("连接超时");
    case RequestFailure::TooLarge:
        return MainWindow::tr("应答过大");
    case RequestFailure::Closed:
        return MainWindow::tr("服务器没有应答就关闭了连接");
    case RequestFailure::HttpStatus:
        return MainWindow::tr("HTTP 错误 %1").arg(failure.httpStatus);
    case RequestFailure::Secure:
        return MainWindow::tr("安全连接失败");
    case RequestFailure::Other:
        return MainWindow::tr("网络错误：%1").arg(failure.detail);
    }
    return QString();
}

void MainWindow::on_OK_Button_clicked()
{
    ui->OK_Button->setEnabled(false);
    clearApplicationList();

    if (ui->LServerEdit->text().isEmpty() || ui->PortlineEdit->text().isEmpty()) {
        ui->OK_Button->setEnabled(true);
        QMessageBox::information(this, tr("info"), tr("请设置服务器和端口号！！！"));
        return;
    }
    if (ui->LNameEdit->text().isEmpty() || ui->LPasswdEdit->text().isEmpty()) {
        ui->OK_Button->setEnabled(true);
        QMessageBox::information(this, tr("info"), tr("请输入用户名和密码！！！"));
        return;
    }

    // Nothing of the previous login may act on this one: no list wipe, refetch or message.
    abortLoginRequests();
    // The profile takes what was typed only once the broker has accepted it.
    savePwdFlag = ui->checkBox->isChecked() ? QStringLiteral("yes") : QStringLiteral("no");
    checksavepwdname(savePwdFlag);

    closeWaitDialog();
    waitDialog = new ShowTextDialog(this);
    waitDialog->settexttolabel(tr("正在登陆： ") + ui->LServerEdit->text() + QLatin1Char(':')
        + ui->PortlineEdit->text() + QLatin1Char('\n') + tr("请稍等..."));
    waitDialog->show();

    userName = ui->LNameEdit->text();
    password = ui->LPasswdEdit->text();
    serverPort = ui->PortlineEdit->text();
    domainInput = ui->domainEdit->text();
    logonResolution = ui->rescomboBox->currentText();
    domain = domainInput;
    serverInput = ui->LServerEdit->text();
    serverUrl = brokerAddress(ui->LServerEdit->text());
    md5Password = md5Hex(password.toUtf8());

    // The port goes into every URL of this login as it stands.
    if (!isPortNumber(serverPort)) {
        qCWarning(lcBroker) << "refused port" << serverPort;
        failLogin(tr("端口号无效：%1").arg(serverPort));
        return;
    }
    const BrokerCall call = sendLoginRequest(probeUrl(serverUrl, serverPort));
    netManager = call.manager;
    netReply = call.reply;
    connect(netManager, &QNetworkAccessManager::finished, this, &MainWindow::replyFinished2);
}

void MainWindow::replyFinished2(QNetworkReply *reply)
{
    QByteArray body = replyBody(reply);
    const RequestFailure failure = requestFailure(reply);
    if (reply == netReply) {
        netReply = nullptr;
        netManager = nullptr;
    }
    releaseCall(reply);
    const int nul = body.indexOf('\0');
    if (nul >= 0)
        body.truncate(nul);
    const QString replyPath = sharedFilePath(QStringLiteral("test.ini"));
    virtulType.clear();
    agentPage.clear();
    const bool written = writeReplyFile(replyPath, body);
    if (written) {
        const QSettings config(replyPath, QSettings::IniFormat);
        virtulType = iniText(config, QStringLiteral("info/VirtulType"));
        agentPage = iniText(config, QStringLiteral("info/AgentPage"));
    }
    if (virtulType.isEmpty()) {
        if (failure.kind != RequestFailure::None)
            failLogin(failureCause(failure));
        else if (!written)
            failLogin(tr("无法保存服务器的应答"));
        else
            failLogin(tr("应答中没有虚拟化类型，这不是本系统的服务器"));
        return;
    }
    // The page is followed by the command and its parameters, credentials included.
    if (!isPlainAgentPage(agentPage)) {
        qCWarning(lcBroker) << "refused agent page" << agentPage;
        failLogin(tr("服务器给出的代理页面无效：%1").arg(agentPage));
        return;
    }
    curVirtulType = virtulType;

    BrokerLogin login {serverUrl, serverPort, agentPage, userName, QString(), QString()};
    QString url;
    if (virtulType == QLatin1String("Desktop")) {
        login.secret = password;
        login.domain = domain;
        url = appListUrlDesktop(login);
    } else if (virtulType == QLatin1String("Application")) {
        login.secret = QString::fromLatin1(md5Password);
        url = appListUrlApplication(login);
    } else {
        // An unknown type sends nothing that can succeed: the list handler then runs on an empty
        // body, as for a broker that does not answer.
        qCWarning(lcBroker) << "unknown virtualisation type" << virtulType;
    }
    const BrokerCall call = sendLoginRequest(url);
    appListManager = call.manager;
    appListReply = call.reply;
    connect(appListManager, &QNetworkAccessManager::finished, this, &MainWindow::replyFinished3);
}

void MainWindow::closeWaitDialog()
{
    if (!waitDialog)
        return;
    waitDialog->close();
    waitDialog->deleteLater();
    waitDialog = nullptr;
}

BrokerCall MainWindow::sendLoginRequest(const QString &urlText)
{
    const BrokerCall call = sendBrokerGet(this, urlText);
    loginRequests.removeAll(nullptr);
    loginRequests.append(call.reply);
    return call;
}

// Disconnects before aborting: an aborted reply still emits finished().
void MainWindow::abortLoginRequests()
{
    cancelPowerRefresh();
    const QList<QPointer<QNetworkReply>> pending = std::exchange(loginRequests, {});
    for (QNetworkReply *reply : pending) {
        if (!reply)
            continue;
        qCDebug(lcBroker) << "a new login drops a request of the previous one";
        disconnect(reply->manager(), nullptr, this, nullptr);
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        releaseCall(reply);
    }
    netReply = nullptr;
    netManager = nullptr;
    appListReply = nullptr;
    appListManager = nullptr;
}

// A login that cannot go on: the failed-connection message, with the server as typed and the cause
// below the fixed text.
void MainWindow::failLogin(const QString &cause)
{
    closeWaitDialog();
    logonDone = 0;
    QMessageBox box(QMessageBox::Warning, tr("warning"),
        tr("the server is abnormity, can't connect this server,change one other please!"), QMessageBox::Ok,
        this);
    box.setInformativeText(
        tr("服务器：%1\n原因：%2").arg(serverInput + QLatin1Char(':') + serverPort, cause));
    box.exec();
    ui->OK_Button->setEnabled(true);
}
