/*
 * Runs the checks that come before the main window opens. If the shared folder has a problem, a
 * warning names it and the start goes on. Otherwise the instance guard's claim on the folder
 * decides, and the start ends only when another client already holds it.
 */
#include "app/startchecks.h"

#include "app/logging.h"
#include "platform/instanceguard.h"
#include "platform/sharedfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>

// Turns a folder problem into the translated reason shown in the warning. None, or any value the
// switch does not list, gives an empty text.
static QString problemText(SharedFolderProblem problem)
{
    switch (problem) {
    case SharedFolderProblem::None:
        break;
    case SharedFolderProblem::CannotCreate:
        return QCoreApplication::translate("MainWindow", "无法创建或打开它");
    case SharedFolderProblem::NotAFolder:
        return QCoreApplication::translate("MainWindow", "它不是文件夹");
    case SharedFolderProblem::Link:
        return QCoreApplication::translate("MainWindow", "它是一个符号链接");
    case SharedFolderProblem::OtherOwner:
        return QCoreApplication::translate("MainWindow", "它属于另一个用户");
    }
    return QString();
}

bool passStartChecks(InstanceGuard *guard)
{
    const SharedFolderState state = checkSharedFolder();
    if (state.problem != SharedFolderProblem::None) {
        QMessageBox::warning(nullptr, QCoreApplication::translate("MainWindow", "warning"),
            QCoreApplication::translate("MainWindow",
                "不能使用共享文件夹 "
                "%1：%2。\n本次运行的服务器配置和应答只保存在一个临时文件夹中，退出时删除。")
                .arg(QDir::toNativeSeparators(state.folder), problemText(state.problem)));
        // This run keeps its files in a folder of its own: no other client can mix with them.
        return true;
    }
    switch (guard->claim(state.folder)) {
    case InstanceGuard::Claim::Claimed:
        return true;
    // This is the only false result: main returns 0 before any window is built.
    case InstanceGuard::Claim::Taken:
        QMessageBox::information(nullptr, QCoreApplication::translate("MainWindow", "info"),
            QCoreApplication::translate("MainWindow", "客户端已经在运行。"));
        return false;
    case InstanceGuard::Claim::Failed:
        // A claim that fails is only logged, and the client starts unguarded.
        qCWarning(lcApp) << "starting without the guard against a second client";
        return true;
    }
    return true;
}
