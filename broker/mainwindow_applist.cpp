// The application list: the GETAppList reply, its rows and icons, the top level rebuilt after a
// folder, a click on a row, and the messages of an empty list. Also the power button states.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/logging.h"
#include "broker/brokerrequest.h"
#include "broker/iconfile.h"
#include "broker/replyfile.h"
#include "platform/safefile.h"
#include "platform/sharedfolder.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QNetworkReply>

static QString appListPath()
{
    return sharedFilePath(QStringLiteral("test2.ini"));
}

// The shared-folder path of an entry's icon; empty for a name that would leave the folder.
static QString iconPathFor(const AppListEntry &entry)
{
    if (!isPlainFileName(entry.iconName)) {
        if (!entry.iconName.isEmpty())
            qCWarning(lcBroker) << "refused icon name" << entry.iconName;
        return QString();
    }
    return sharedFilePath(entry.iconName);
}

void MainWindow::clearApplicationList()
{
    pixList.clear();
    ui->listWidget->clear();
    curItem = nullptr;
    folderList.clear();
}

void MainWindow::addRow(const pixinfo &record)
{
    curPix = record;
    curPix.index = pixList.size();
    pixList.append(curPix);
    curItem = new QListWidgetItem(QIcon(curPix.iconPath), curPix.text, ui->listWidget);
}

// The folder rows of the top level, each with a copy of the folder picture in the working folder.
void MainWindow::addFolderRows(const AppListFile &file, bool copyPictures)
{
    const QString picture = QDir::currentPath() + QStringLiteral("/vuzedu.app/Contents/MacOS/myfolder.bmp");
    for (const AppListFolderGroup &group : file.folders) {
        const bool plain = isPlainFileName(group.group);
        if (!plain)
            qCWarning(lcBroker) << "refused folder group name" << group.group;
        // A folder whose name cannot become a file shows the bundle's own picture, which also
        // keeps it apart from entries whose icon was refused (they have no path at all).
        const QString folderPicture = plain ? group.group + QStringLiteral(".bmp") : picture;
        if (copyPictures && plain)
            QFile::copy(picture, folderPicture);
        curFolder.iconPath = folderPicture;
        curFolder.appListGroup = group.appListGroup;
        folderList.append(curFolder);
        pixinfo row;
        row.appId = group.id;
        row.iconPath = folderPicture;
        row.text = group.name;
        row.name = group.name;
        addRow(row);
    }
}

void MainWindow::replyFinished3(QNetworkReply *reply)
{
    const QByteArray body = replyBody(reply);
    if (reply == appListReply) {
        appListReply = nullptr;
        appListManager = nullptr;
    }
    if (reply == powerReply) {
        powerReply = nullptr;
        powerManager = nullptr;
    }
    releaseCall(reply);
    const AppListFile file
        = writeReplyFile(appListPath(), body) ? readAppListFile(appListPath()) : AppListFile();
    addFolderRows(file, true);
    for (const AppListEntry &entry : file.folderEntries) {
        const QString path = iconPathFor(entry);
        if (!path.isEmpty())
            saveIconFile(entry.iconHex, path);
    }
    addTopLevelRows(file, true);

    // The top level is shown again, whatever folder was open before.
    ui->BackButton->hide();
    logonUser = userName.toUtf8();
    logonPwd = md5Password;
    logonServerUrl = serverUrl;
    logonPort = serverPort;
    if (refreshAfterPower == 0) {
        closeWaitDialog();
        ui->OK_Button->setEnabled(true);
    } else {
        // The refresh after a power operation has been handled; a later login closes its own box.
        refreshAfterPower = 0;
    }
    // Set before the tab switch, so that an empty list gets the message that fits the broker.
    logonDone = 1;
    ui->tabWidget->setCurrentIndex(1);
    ui->AppListlabel->setText(tr("用户: ") + ui->LNameEdit->text() + QStringLiteral("\t\n") + tr("服务器: ")
        + QStringLiteral("\t\n") + serverInput);
    if (virtulType == QLatin1String("Desktop"))
        setPowerButtonsVisible(true);
    else if (virtulType == QLatin1String("Application"))
        setPowerButtonsVisible(false);
    rememberLoginCredentials();
}

void MainWindow::addTopLevelRows(const AppListFile &file, bool saveIcons)
{
    for (const AppListEntry &entry : file.topLevel) {
        lastPowerState = entry.powerState;
        lastServerId = entry.serverId;
        const QString path = iconPathFor(entry);
        if (saveIcons && !path.isEmpty())
            saveIconFile(entry.iconHex, path);
        pixinfo row;
        row.appId = entry.appId;
        row.iconPath = path;
        row.text = entry.name;
        row.name = entry.name;
        row.powerState = entry.powerState;
        row.serverId = entry.serverId;
        addRow(row);
    }
}

// Rebuilds the top level from the reply file as it stands, without network.
void MainWindow::backtoapp()
{
    clearApplicationList();
    const AppListFile file = readAppListFile(appListPath());
    addFolderRows(file, false);
    addTopLevelRows(file, false);
}

void MainWindow::on_BackButton_clicked()
{
    ui->BackButton->hide();
    backtoapp();
}

void MainWindow::on_listWidget_clicked(QModelIndex index)
{
    const int row = index.row();
    if (row < 0 || row >= pixList.size())
        return;
    judgestatus(pixList.at(row).powerState);
    selectedId = pixList.at(row).appId;
}

void MainWindow::logonapplistwidget()
{
    if (!ui->OK_Button->isEnabled()) {
        ui->tabWidget->setCurrentIndex(0);
        return;
    }
    if (ui->listWidget->count() != 0)
        return;
    if (logonDone == 0) {
        ui->tabWidget->setCurrentIndex(0);
        QMessageBox::information(this, tr("info"), tr("请先登录！！！"));
    } else if (curVirtulType == QLatin1String("Desktop")) {
        QMessageBox::information(this, tr("info"), tr("没有找到桌面！！！"));
    } else if (curVirtulType == QLatin1String("Application")) {
        QMessageBox::information(this, tr("info"), tr("用户名密码错误！！！"));
    }
}

void MainWindow::judgestatus(QString status)
{
    PowerButtons buttons;
    if (buttonsForStatus(status, &buttons))
        setPowerButtons(buttons);
}

void MainWindow::setPowerButtons(const PowerButtons &buttons)
{
    ui->poweronButton->setEnabled(buttons.powerOn);
    ui->poweroffButton->setEnabled(buttons.powerOff);
    ui->restartButton->setEnabled(buttons.restart);
    ui->hunguptoolButton->setEnabled(buttons.hangUp);
    ui->resumeButton->setEnabled(buttons.resume);
}

void MainWindow::setPowerButtonsVisible(bool visible)
{
    ui->hunguptoolButton->setVisible(visible);
    ui->poweroffButton->setVisible(visible);
    ui->poweronButton->setVisible(visible);
    ui->restartButton->setVisible(visible);
    ui->resumeButton->setVisible(visible);
}
