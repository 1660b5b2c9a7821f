#pragma once

#include "broker/applist.h"
#include "broker/brokerrequest.h"
#include "broker/applistloader.h"
#include "broker/iconcache.h"
#include "broker/powerstate.h"
#include "launch/startrdpthread.h"
#include "profiles/serverinfo.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QModelIndex>
#include <QPointer>
#include <QString>

#include <functional>

class AboutDialog;
class MessageDialog;
class QListWidgetItem;
class QNetworkAccessManager;
class QNetworkReply;
class QTcpServer;
class QTcpSocket;
class QTimer;
class SettingDialog;
class ShowTextDialog;
class WinsowDialog;
struct PreparedLaunch;

namespace Ui {
class MainWindow;
}

// The client's one window: the login tab and the application-list tab. It is also the hub of the
// client: every broker request, every reply handler and the local message channel are its member
// functions, defined beside the subsystem they belong to (profiles/, broker/, launch/, codec/).
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Decode a scrambled ticket value into out, at most outSize - 1 bytes (so that a zeroed buffer
    // stays terminated); return the number of bytes written.
    static int mydecode(const char *in, char *out, int outSize);
    static int mydecodewithoutOX(const char *in, char *out, int outSize);

signals:
    // A list reply has been shown in full and the login's finish step has run.
    void appListShown();

private slots:
    void on_ServercomboBox_currentIndexChanged(QString label);
    void on_set_Button_clicked();
    void on_checkBox_stateChanged(int state);
    void on_tabWidget_currentChanged(int index);
    void on_listWidget_clicked(QModelIndex index);
    void on_listWidget_activated(const QModelIndex &index);
    void on_OK_Button_clicked();
    void replyFinished2(QNetworkReply *reply);
    void on_BackButton_clicked();
    void replyFinished(QNetworkReply *reply);
    void replyFinished3(QNetworkReply *reply);
    void on_resumeButton_clicked();
    void on_hunguptoolButton_clicked();
    void on_restartButton_clicked();
    void on_poweroffButton_clicked();
    void on_poweronButton_clicked();
    void replyStarVM(QNetworkReply *reply);
    void replyShutdownVM(QNetworkReply *reply);
    void replyRebootVM(QNetworkReply *reply);
    void replyForceShutdownVM(QNetworkReply *reply);
    void replyForceRebootVM(QNetworkReply *reply);
    void showabout();
    void showhelp();
    void deleteaboutDlg();
    void deletesettingDlg();
    void updatelistinfo();
    void slotSendMesg(QString text);
    void slotNewConnect();
    void slotReadMesg();
    void slotSendMesg2(QString text);
    void slotNewConnect2();
    void slotReadMesg2();
    void showicon();

private:
    // Tests look at the window's state through this; each test defines it as it needs.
    friend struct MainWindowInspector;

    void initflagvalue();
    void myinitinterface();
    void fitTranslatedTexts();
    void inittableWidget();
    void checksavepwdname(QString flag);
    void UpdatetableWidget();
    void mysetcomboBoxindex(QString resolution, QString depth);
    void logonapplistwidget();
    void backtoapp();
    void judgestatus(QString status);
    void slotStartServer();
    void slotStartServer2();

    // Helpers of the subsystems.
    void fillLoginForm(const ServerInfo &info);
    void connectLoginForm();
    void startOnLastProfile();
    void rememberLoginCredentials();
    void storeCredentials(
        const QString &label, const QString &flag, const QString &name, const QString &secret, bool loggedIn);
    void changeProfile(
        const QString &label, const std::function<void(QList<ServerInfo> &list, int index)> &change);
    void addRow(const pixinfo &record);
    void addRow(const pixinfo &record, const QIcon &icon);
    void addFolderRows(const AppListFile &file);
    void showAppListReply(const QByteArray &body);
    void addAppListRows(const AppListRows &rows);
    void addRowSlice(int generation);
    void finishAppList();
    void showListHeading(const AppFolder *folder);
    bool appListBuilding() const;
    void clearApplicationList();
    void closeWaitDialog();
    BrokerCall sendLoginRequest(const QString &urlText);
    void abortLoginRequests();
    void failLogin(const QString &cause);
    void startPowerOperation(PowerOperationKind kind);
    void handlePowerReply(PowerOperationKind kind, QNetworkReply *reply);
    void finishPowerSuccess(PowerOperationKind kind);
    void cancelPowerRefresh();
    void setPowerButtons(const PowerButtons &buttons);
    void setPowerButtonsVisible(bool visible);
    void openFolder(const AppFolder &folder);
    void launchRecord(const pixinfo &record);
    void launchRefused(const PreparedLaunch &launch);
    void beginSessionProgress();
    void refuseLaunch(const QString &text);
    void readChannelMessage(const QString &message);
    void acceptLocalConnection(
        const QList<QTcpServer *> &servers, QTcpSocket **socket, void (MainWindow::*reader)());
    void endLaunchProgress();

    Ui::MainWindow *ui = nullptr;
    QList<pixinfo> pixList;
    QList<AppFolder> folderList;
    pixinfo curPix;
    AppFolder curFolder;
    QListWidgetItem *curItem = nullptr;
    QString userName;
    QString password;
    QString serverUrl;
    QString serverPort;
    QByteArray md5Password; // lowercase hexadecimal MD5 of the password's UTF-8 bytes
    QNetworkReply *netReply = nullptr;
    QNetworkAccessManager *netManager = nullptr;
    QString selectedId;
    QString lastServerId;
    StartRDPThread rdpThread {nullptr};
    QString virtulType;
    QString agentPage;
    QString domain;
    QNetworkReply *appListReply = nullptr;
    QNetworkAccessManager *appListManager = nullptr;
    int refreshAfterPower = 0;
    QString curVirtulType;
    QString domainInput;
    QString lastPowerState;
    int logonDone = 0;
    QString serverInput;
    QString savePwdFlag;
    ShowTextDialog *waitDialog = nullptr;
    SettingDialog *settingDialog = nullptr;
    AboutDialog *aboutDialog = nullptr;
    QByteArray logonUser; // UTF-8 user name of the login whose list arrived last
    QByteArray logonPwd; // MD5 text of that login
    QString logonServerUrl;
    QString logonPort;
    // Every request of the current login that is still outstanding (probe, list, power, launch).
    QList<QPointer<QNetworkReply>> loginRequests;

    QList<ServerInfo> serverList;
    ServerInfo curServer;
    QString loginProfile; // label of the profile the login in progress may remember; empty if none

    QNetworkAccessManager *powerManager = nullptr;
    QNetworkReply *powerReply = nullptr;
    QTimer *powerWait = nullptr; // the wait after a successful power operation

    QString launchReplyFile;
    QString logonResolution; // screen size of the profile the user logged in with
    QHash<QString, QPointer<QNetworkReply>> launchReplies; // launch request of each entry

    AppListLoader appListLoader; // reads list replies off the GUI thread
    AppListRows pendingRows; // rows of a list reply not yet added
    int pendingRow = 0;
    int appListGeneration = 0; // changes whenever the list is emptied
    IconCache iconCache; // the rows' icons, the same from one rebuild of the list to the next

    QTcpServer *msgServer = nullptr;
    QTcpSocket *msgSocket = nullptr;
    QTcpServer *msgServer2 = nullptr;
    QTcpSocket *msgSocket2 = nullptr;
    WinsowDialog *floatWindow = nullptr;
    MessageDialog *progressDialog = nullptr;
    QTcpServer *msgServerV6 = nullptr; // port 19999 on ::1, beside msgServer on 127.0.0.1
    QTcpServer *msgServer2V6 = nullptr; // port 29999 on ::1
    QString sessionFailure; // the reason the session of the latest launch reported
    bool sessionStarted = false; // that session reached its application
};
