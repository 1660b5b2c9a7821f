/*
 * Maps desktop power states and operations to fixed tables. buttonsForStatus turns a one-character
 * status into the five button states. powerOperation hands out each operation's texts, broker
 * code, recorded status, wait and resulting buttons. desktopIdFor derives the numeric DesktopId
 * from a row id. A file-level wait value, written by setPowerWaitOverride and read by
 * powerWaitOverride, is shared by all callers and starts at 0.
 */
#include "broker/powerstate.h"

#include <QtGlobal>

// Row n - 1 serves status n, with columns in the order powerOn, powerOff, restart, hangUp, resume;
// "4" selects the fourth row, which enables every button but resume. Empty, longer or out-of-range
// text is rejected before indexing, so buttons is written only on success.
bool buttonsForStatus(const QString &status, PowerButtons *buttons)
{
    // clang-format off
    //                                on     off    restart hangup resume
    static const PowerButtons table[] = {{true, false, false, false, false},
                                         {false, true, true, true, true},
                                         {false, true, true, true, true},
                                         {true, true, true, true, false},
                                         {false, true, false, false, false}};
    // clang-format on
    if (status.size() != 1 || status.at(0) < QLatin1Char('1') || status.at(0) > QLatin1Char('5'))
        return false;
    *buttons = table[status.at(0).unicode() - '1'];
    return true;
}

// Rows follow the enumerator order of PowerOperationKind, which int(kind) relies on. In every row
// code equals statusAfter. Only PowerOn has needsSelection false and a 90000 ms wait instead of
// 20000.
const PowerOperation &powerOperation(PowerOperationKind kind)
{
    // clang-format off
    static const PowerOperation operations[] = {
        {QT_TRANSLATE_NOOP("MainWindow", "power on "), QT_TRANSLATE_NOOP("MainWindow", "please waitting..."),
         false, "2", "2", 90000, {false, true, true, true, true},
         QT_TRANSLATE_NOOP("MainWindow", "不能启动,请稍等"),
         QT_TRANSLATE_NOOP("MainWindow", "桌面 %1 已开机")},
        {QT_TRANSLATE_NOOP("MainWindow", "关机"), QT_TRANSLATE_NOOP("MainWindow", "请等待..."),
         true, "1", "1", 20000, {true, false, false, false, false},
         QT_TRANSLATE_NOOP("MainWindow", "不能执行，请稍等！！！"),
         QT_TRANSLATE_NOOP("MainWindow", "桌面 %1 已关机")},
        {QT_TRANSLATE_NOOP("MainWindow", "重新启动 "), QT_TRANSLATE_NOOP("MainWindow", "请稍等..."),
         true, "3", "3", 20000, {false, true, true, true, true},
         QT_TRANSLATE_NOOP("MainWindow", "不能启动,请等一分钟"),
         QT_TRANSLATE_NOOP("MainWindow", "桌面 %1 已重新启动")},
        {QT_TRANSLATE_NOOP("MainWindow", "挂了 "), QT_TRANSLATE_NOOP("MainWindow", "请等待..."),
         true, "4", "4", 20000, {false, false, false, false, true},
         QT_TRANSLATE_NOOP("MainWindow", "无法操作，请等待！！！"),
         QT_TRANSLATE_NOOP("MainWindow", "桌面 %1 已强制关机")},
        {QT_TRANSLATE_NOOP("MainWindow", "简介 "), QT_TRANSLATE_NOOP("MainWindow", "请等待..."),
         true, "5", "5", 20000, {false, true, true, true, true},
         QT_TRANSLATE_NOOP("MainWindow", "不能操作，请等待"),
         QT_TRANSLATE_NOOP("MainWindow", "桌面 %1 已强制重新启动")},
    };
    // clang-format on
    return operations[int(kind)];
}

QString desktopIdFor(const QString &selectedId)
{
    bool isNumber = false;
    // With three or fewer characters mid(3) gives an empty text, which toInt rejects, so the
    // result is "0"; "abc17" gives "17".
    const int id = selectedId.mid(3).toInt(&isNumber, 10);
    return QString::number(isNumber ? id : 0);
}

// Zero means no override; plain static state, read and written without synchronisation.
static int waitOverride = 0;

int powerWaitOverride()
{
    return waitOverride;
}

void setPowerWaitOverride(int milliseconds)
{
    waitOverride = milliseconds;
}
