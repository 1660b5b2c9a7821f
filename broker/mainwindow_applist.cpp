// The application list: the GETAppList reply, its rows and icons, the top level rebuilt after a
// folder, a click on a row, and the messages of an empty list. Also the power button states.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "broker/brokerrequest.h"
#include "broker/replyfile.h"
#include "platform/sharedfolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QNetworkReply>
#include <QTimer>

static QString appListPath()
{
    return sharedFilePath(QStringLiteral("test2.ini"));
}

// Longest stretch of row building between two turns of the event loop.
static const int rowSliceMs = 8;

void MainWindow::clearApplicationList()
{
    // Whatever list was still on its way belonged to the login or refresh that this one replaces.
    appListLoader.cancel();
    pendingRows = AppListRows();
    pendingRow = 0;
    ++appListGeneration;
    pixList.clear();
    ui->listWidget->clear();
    curItem = nullptr;
    folderList.clear();
}

bool MainWindow::appListBuilding() const
{
    return appListLoader.isBusy() || pendingRow < pendingRows.rows.size();
}

void MainWindow::addRow(const pixinfo &record)
{
    addRow(record, iconCache.iconOfFile(record.iconPath));
}

void MainWindow::addRow(const pixinfo &record, const QIcon &icon)
{
    curPix = record;
    curPix.index = pixList.size();
    pixList.append(curPix);
    // Made first and then added: an item made inside the list looks itself up among all rows for
    // each of its values, which makes a long list quadratic.
    curItem = new QListWidgetItem(icon, curPix.text);
    ui->listWidget->addItem(curItem);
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
    showAppListReply(body);
}

// The reply is read, and its icons decoded and written, on a worker thread; the wait box stays up
// and the window keeps answering meanwhile.
void MainWindow::showAppListReply(const QByteArray &body)
{
    AppListSources sources;
    sources.replyFile = appListPath();
    sources.sharedFolder = sharedFolderPath();
    sources.workingFolder = QDir::currentPath();
    sources.folderPicture = sources.workingFolder + QStringLiteral("/vuzedu.app/Contents/MacOS/myfolder.bmp");
    iconCache.useBroker(serverUrl + QLatin1Char(':') + serverPort);
    appListLoader.start(body, sources);
}

// Rows go into the list a slice at a time, so that a long list never holds the window.
void MainWindow::addAppListRows(const AppListRows &rows)
{
    // The top level is shown again, whatever folder was open before.
    ui->BackButton->hide();
    folderList.append(rows.folders);
    pendingRows = rows;
    pendingRow = 0;
    addRowSlice(appListGeneration);
}

void MainWindow::addRowSlice(int generation)
{
    if (generation != appListGeneration)
        return;
    QElapsedTimer slice;
    slice.start();
    QVector<AppListRow> &rows = pendingRows.rows;
    while (pendingRow < rows.size()) {
        AppListRow &row = rows[pendingRow++];
        // The icon takes the image over: no second copy of every icon while the list fills.
        addRow(row.record, iconCache.icon(std::move(row.icon)));
        if (slice.elapsed() >= rowSliceMs && pendingRow < rows.size()) {
            QTimer::singleShot(0, this, [this, generation] { addRowSlice(generation); });
            return;
        }
    }
    // The status of the entry read last, as the first build of the list leaves it.
    for (int i = rows.size() - 1; i >= 0; --i) {
        if (rows.at(i).record.folder < 0) {
            lastPowerState = rows.at(i).record.powerState;
            lastServerId = rows.at(i).record.serverId;
            break;
        }
    }
    pendingRows = AppListRows();
    pendingRow = 0;
    finishAppList();
}

// The finish step of a list: the list of this login is shown.
void MainWindow::finishAppList()
{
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
    showListHeading(nullptr);
    if (virtulType == QLatin1String("Desktop"))
        setPowerButtonsVisible(true);
    else if (virtulType == QLatin1String("Application"))
        setPowerButtonsVisible(false);
    rememberLoginCredentials();
    emit appListShown();
}

// One line over the list: the broker whose list it is and, inside a folder, the folder.
void MainWindow::showListHeading(const AppFolder *folder)
{
    QString place = logonServerUrl + QLatin1Char(':') + logonPort;
    if (folder)
        place += QStringLiteral(" / ") + folder->name;
    ui->brokerLabel->setText(tr("服务器: ") + place);
    ui->brokerLabel->setToolTip(place);
    ui->brokerLabel->show();
}

// The folder rows of the top level, each showing its copy of the folder picture.
void MainWindow::addFolderRows(const AppListFile &file)
{
    const QString picture = QDir::currentPath() + QStringLiteral("/vuzedu.app/Contents/MacOS/myfolder.bmp");
    for (const AppListFolderGroup &group : file.folders) {
        pixinfo row = folderRow(group, picture, &curFolder);
        row.folder = folderList.size();
        folderList.append(curFolder);
        addRow(row);
    }
}

// Rebuilds the top level from the reply file as it stands, without network.
void MainWindow::backtoapp()
{
    // A list still being built shows its top level when it is complete.
    if (appListBuilding())
        return;
    clearApplicationList();
    showListHeading(nullptr);
    const AppListFile file = readAppListFile(appListPath());
    addFolderRows(file);
    const QString shared = sharedFolderPath();
    for (const AppListEntry &entry : file.topLevel) {
        lastPowerState = entry.powerState;
        lastServerId = entry.serverId;
        addRow(entryRow(entry, shared));
    }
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
