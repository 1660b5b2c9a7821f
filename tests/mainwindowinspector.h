#pragma once

#include "app/mainwindow.h"
#include "app/messagedialog.h"
#include "launch/winsowdialog.h"

#include <QListWidget>
#include <QProgressBar>
#include <QTcpServer>
#include <QTcpSocket>

class AboutDialog;
class SettingDialog;
class ShowTextDialog;

// The tests' one view into the main window's state (the window befriends it).
struct MainWindowInspector
{
    static const QList<pixinfo> &pixList(MainWindow &w) { return w.pixList; }
    static const QList<AppFolder> &folderList(MainWindow &w) { return w.folderList; }
    static ShowTextDialog *waitDialog(MainWindow &w) { return w.waitDialog; }
    static AboutDialog *aboutDialog(MainWindow &w) { return w.aboutDialog; }
    static SettingDialog *settingDialog(MainWindow &w) { return w.settingDialog; }
    static MessageDialog *progressDialog(MainWindow &w) { return w.progressDialog; }
    static WinsowDialog *floatWindow(MainWindow &w) { return w.floatWindow; }
    static int &logonDone(MainWindow &w) { return w.logonDone; }
    static int refreshAfterPower(MainWindow &w) { return w.refreshAfterPower; }
    static QString serverUrl(MainWindow &w) { return w.serverUrl; }
    static QString selectedId(MainWindow &w) { return w.selectedId; }
    static bool waitingForRefresh(MainWindow &w) { return w.powerWait != nullptr; }
    static void judgestatus(MainWindow &w, const QString &status) { w.judgestatus(status); }
    // A list reply body, handled as if its request had just finished.
    static void showAppListReply(MainWindow &w, const QByteArray &body) { w.showAppListReply(body); }
    // What a new login does to the list before it asks for one.
    static void clearApplicationList(MainWindow &w) { w.clearApplicationList(); }

    // The activation a double click ends with, without the click before it.
    static void activate(MainWindow &w, int row)
    {
        w.on_listWidget_activated(
            w.findChild<QListWidget *>(QStringLiteral("listWidget"))->model()->index(row, 0));
    }
    // What a launch on an application broker does before its session reports.
    static void beginLaunch(MainWindow &w) { w.progressDialog = new MessageDialog(&w); }
    // The session of the latest launch has reported on the channel.
    static bool sessionReported(MainWindow &w)
    {
        return w.progressDialog && w.progressDialog->findChild<QProgressBar *>()->value() > 0;
    }
    // Both halves of the local channel are listening.
    static bool listening(MainWindow &w)
    {
        return w.msgServer && w.msgServer->isListening() && w.msgServer2 && w.msgServer2->isListening();
    }
    // The connection the window now holds on a port, or null.
    static QTcpSocket *peer(MainWindow &w, quint16 port)
    {
        return port == 19999 ? w.msgSocket : w.msgSocket2;
    }
};
using Inspector = MainWindowInspector;
