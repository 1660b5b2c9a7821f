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

    // A power operation still waiting for its refresh gives way to the new login.
    cancelPowerRefresh();
    // Before the wait box, which stays on top: a store that cannot be saved says so visibly.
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

    const BrokerCall call = sendBrokerGet(this, probeUrl(serverUrl, serverPort));
    netManager = call.manager;
    netReply = call.reply;
    connect(netManager, &QNetworkAccessManager::finished, this, &MainWindow::replyFinished2);
}

void MainWindow::replyFinished2(QNetworkReply *reply)
{
    QByteArray body = replyBody(reply);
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
    if (writeReplyFile(replyPath, body)) {
        const QSettings config(replyPath, QSettings::IniFormat);
        virtulType = iniText(config, QStringLiteral("info/VirtulType"));
        agentPage = iniText(config, QStringLiteral("info/AgentPage"));
    }
    if (virtulType.isEmpty()) {
        closeWaitDialog();
        logonDone = 0;
        QMessageBox::warning(this, tr("warning"),
            tr("the server is abnormity, can't connect this server,change one other please!"));
        ui->OK_Button->setEnabled(true);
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
    const BrokerCall call = sendBrokerGet(this, url);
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
