// The five power buttons against the broker simulator: the requests as sent, the wait, the
// refreshed list, the failures, and what a later login finds.

#include "app/mainwindow.h"
#include "app/showtextdialog.h"
#include "broker/iconcache.h"
#include "broker/powerstate.h"
#include "mainwindowinspector.h"
#include "testenv.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// Start of every power request the window sends. Each case appends its own SvrId, DesktopId and
// Operation parameters.
const QString powerTarget
    = QStringLiteral("/velagent/agent.xgi?CMD=PowerOperate&Language=EN&User=demo&PWD=Secret42"
                     "&Domain=CORP&AuthFlag=&AuthType=0");
// The list request sent after each login and again after a successful power wait.
const QString listTarget
    = QStringLiteral("/velagent/agent.xgi?CMD=GETAppList&Language=EN&User=demo&PWD=Secret42"
                     "&Domain=CORP&AuthFlag=&AuthType=0&Policy=1,n,n,y,n");

// A temporary world, a desktop broker simulator with a scenario folder, and a window logged in to
// it. The demo broker's top level: the folders Office and Tools, then VM-1001 (status 1, SRV-A),
// VM-1002 (status 2, SRV-B) and VM-1003 (status 4, SRV-C).
class PowerFixture
{
public:
    // Members are built in declaration order: env, scenario, sim, window. The scenario folder
    // exists before the simulator is started with its path, and extra arguments such as
    // --misbehave follow the scenario option.
    explicit PowerFixture(const QStringList &simArguments = {})
        : sim(QStringList {QStringLiteral("--scenario"), scenario.path()} + simArguments)
    {
        // One saved profile that points at the simulator's own host and port.
        writeProfiles({{sim.host(), sim.portText(), QStringLiteral("demo"), QStringLiteral("Secret42"),
            QStringLiteral("CORP"), QStringLiteral("1024x768"), QStringLiteral("24"),
            QStringLiteral("yes")}});
        // The window is created and shown only after the profile file has been written.
        window.reset(new MainWindow);
        window->show();
    }

    void writeScenario(const QString &name, const QByteArray &content)
    {
        QFile file(scenario.filePath(name));
        // QVERIFY inside this void helper returns from the helper only. A failure marks the test
        // failed, but the caller goes on.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(content), qint64(content.size()));
    }

    // Logs in and waits for the list; call through QVERIFY(f.login()).
    bool login()
    {
        // Clicks OK, then waits up to 10 s for OK_Button to be enabled again. The result is true
        // only if the list then has rows, so an empty or failed login reads as false.
        QTest::mouseClick(button("OK_Button"), Qt::LeftButton);
        return QTest::qWaitFor([this] { return button("OK_Button")->isEnabled(); }, 10000)
            && list()->count() > 0;
    }

    QToolButton *button(const QString &name) const { return window->findChild<QToolButton *>(name); }
    QListWidget *list() const { return window->findChild<QListWidget *>(QStringLiteral("listWidget")); }
    QTabWidget *tabs() const { return window->findChild<QTabWidget *>(QStringLiteral("tabWidget")); }

    void clickRow(int row)
    {
        QListWidget *rows = list();
        // visualItemRect() is in viewport coordinates, so the click is sent to the viewport, at
        // the centre of the row.
        QTest::mouseClick(
            rows->viewport(), Qt::LeftButton, {}, rows->visualItemRect(rows->item(row)).center());
    }

    TestEnvironment env;
    QTemporaryDir scenario;
    BrokerSim sim;
    std::unique_ptr<MainWindow> window;
};

// The wait after a success, shortened for the test and restored afterwards.
auto shortenPowerWait(int milliseconds)
{
    // The guard resets the override to 0 when the returned object leaves scope. The caller must
    // keep it in a variable, or the reset would run at once.
    setPowerWaitOverride(milliseconds);
    return qScopeGuard([] { setPowerWaitOverride(0); });
}

} // namespace

class TestPower : public QObject
{
    Q_OBJECT

private slots:
    void operationSucceeds_data();
    void operationSucceeds();
    void operationFails_data();
    void operationFails();
    void noSelection_data();
    void noSelection();
    void desktopId_data();
    void desktopId();
    void recordsSharingSelectedId();
    void laterLoginAfterPower();
    void iconsKeptAcrossRebuilds();
    void windowAnswersDuringWait();
    void waitCountsDown();
    void loginDuringWaitCancelsRefresh();
};

void TestPower::operationSucceeds_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QString>("waitText");
    QTest::addColumn<QString>("buttonsAfter");
    QTest::addColumn<QString>("statusAfter");
    QTest::addColumn<QString>("statusBar");

    // Rows 2, 3 and 4 are the desktops VM-1001, VM-1002 and VM-1003 after the two folders.
    // Operation numbers: power on 2, power off 1, restart 3, hung up 4, resume 5. Each row's
    // expected new status equals its operation number.
    QTest::newRow("poweron") << "poweronButton" << 2 << "&SvrId=SRV-A&DesktopId=1001&Operation=2"
                             << "power on \nplease waitting..."
                             << "DEEEE"
                             << "2"
                             << "桌面 办公桌面 已开机";
    QTest::newRow("poweroff") << "poweroffButton" << 3 << "&SvrId=SRV-B&DesktopId=1002&Operation=1"
                              << "关机\n请等待..."
                              << "EDDDD"
                              << "1"
                              << "桌面 设计工作站 已关机";
    QTest::newRow("restart") << "restartButton" << 3 << "&SvrId=SRV-B&DesktopId=1002&Operation=3"
                             << "重新启动 \n请稍等..."
                             << "DEEEE"
                             << "3"
                             << "桌面 设计工作站 已重新启动";
    QTest::newRow("hungup") << "hunguptoolButton" << 4 << "&SvrId=SRV-C&DesktopId=1003&Operation=4"
                            << "挂了 \n请等待..."
                            << "DDDDE"
                            << "4"
                            << "桌面 测试桌面 已强制关机";
    QTest::newRow("resume") << "resumeButton" << 3 << "&SvrId=SRV-B&DesktopId=1002&Operation=5"
                            << "简介 \n请等待..."
                            << "DEEEE"
                            << "5"
                            << "桌面 设计工作站 已强制重新启动";
}

void TestPower::operationSucceeds()
{
    QFETCH(QString, button);
    QFETCH(int, row);
    QFETCH(QString, parameters);
    QFETCH(QString, waitText);
    QFETCH(QString, buttonsAfter);
    QFETCH(QString, statusAfter);
    QFETCH(QString, statusBar);

    // A 50 ms wait keeps the refresh after the power reply short, and the guard restores the wait
    // when the test ends.
    const auto restoreWait = shortenPowerWait(50);
    PowerFixture f;
    MainWindow &w = *f.window;
    QVERIFY(f.login());
    f.clickRow(row);
    // The id at the clicked row is kept to show that the rebuilt list still has the same desktop
    // in that row.
    const QString operated = Inspector::pixList(w).at(row).appId;
    MessageBoxAnswerer answerer;
    QTest::mouseClick(f.button(button), Qt::LeftButton);

    ShowTextDialog *box = Inspector::waitDialog(w);
    QVERIFY(box && box->isVisible());
    QCOMPARE(box->findChild<QLabel *>(QStringLiteral("label"))->text(), waitText);
    // While the request is pending, all five power buttons report the same state.
    QCOMPARE(buttonStates(w), QStringLiteral("DDDDD"));

    // The list is emptied after the wait and filled again by a new GETAppList.
    QTRY_COMPARE_WITH_TIMEOUT(f.sim.requests().size(), 4, 10000);
    // Five rows again: two folders and three desktops.
    QTRY_COMPARE_WITH_TIMEOUT(f.list()->count(), 5, 10000);
    const QStringList sent = f.sim.requests();
    QCOMPARE(sent.at(2), powerTarget + parameters);
    QCOMPARE(sent.at(3), listTarget);
    // The broker's reply is stored in powermanager.ini, and Result=0 there means success.
    QVERIFY(readFile(QStringLiteral("powermanager.ini")).contains("Result=0"));

    QVERIFY(!Inspector::waitDialog(w));
    QVERIFY(!waitBoxShown(w));
    QCOMPARE(buttonStates(w), buttonsAfter);
    // The refresh counter is back to 0 once the rebuilt list is in place.
    QCOMPARE(Inspector::refreshAfterPower(w), 0);
    QCOMPARE(f.tabs()->currentIndex(), 1);
    QVERIFY(f.button(QStringLiteral("OK_Button"))->isEnabled());
    QCOMPARE(answerer.boxes.size(), 0);

    // Row r is record r of the new list, which carries the desktop's new status.
    const QList<pixinfo> &records = Inspector::pixList(w);
    QCOMPARE(records.size(), f.list()->count());
    // Row r shows record r, and each record's index equals its row, so clicks map onto the new
    // list.
    for (int r = 0; r < records.size(); ++r) {
        QCOMPARE(records.at(r).index, r);
        QCOMPARE(f.list()->item(r)->text(), records.at(r).text);
    }
    QCOMPARE(records.at(row).appId, operated);
    QCOMPARE(records.at(row).powerState, statusAfter);
    QCOMPARE(w.statusBar()->currentMessage(), statusBar);
    // A click after the rebuild selects from the new records: row 4 yields record 4's id.
    f.clickRow(4);
    QCOMPARE(Inspector::selectedId(w), records.at(4).appId);
}

void TestPower::operationFails_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("simArguments");
    // A non-empty reply is written to power.ini. brokerGone stops the simulator after login, and
    // message is the expected text of the single "info" box.
    QTest::addColumn<QByteArray>("powerReply");
    QTest::addColumn<bool>("brokerGone");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("buttonsAfter");

    QTest::newRow("poweron, Result=00") << "poweronButton" << 2 << QStringList()
                                        << QByteArray("[Result]\nResult=00\n") << false << "不能启动,请稍等"
                                        << "EDDDD";
    QTest::newRow("poweroff, empty body")
        << "poweroffButton" << 3 << QStringList {"--misbehave", "empty:PowerOperate"} << QByteArray() << false
        << "不能执行，请稍等！！！"
        << "DEEEE";
    QTest::newRow("restart, broker gone")
        << "restartButton" << 3 << QStringList() << QByteArray() << true << "不能启动,请等一分钟"
        << "DEEEE";
    QTest::newRow("hungup, refused") << "hunguptoolButton" << 4 << QStringList()
                                     << QByteArray("[Result]\nResult=1\n") << false
                                     << "无法操作，请等待！！！"
                                     << "EEEED";
    QTest::newRow("resume, HTTP error")
        << "resumeButton" << 3 << QStringList {"--misbehave", "http500:PowerOperate"} << QByteArray() << false
        << "不能操作，请等待"
        << "DEEEE";
}

// A failure puts the buttons back as the desktop's status allows, says so, and refreshes nothing.
void TestPower::operationFails()
{
    QFETCH(QString, button);
    QFETCH(int, row);
    QFETCH(QStringList, simArguments);
    QFETCH(QByteArray, powerReply);
    QFETCH(bool, brokerGone);
    QFETCH(QString, message);
    QFETCH(QString, buttonsAfter);

    const auto restoreWait = shortenPowerWait(50);
    PowerFixture f(simArguments);
    if (!powerReply.isEmpty())
        f.writeScenario(QStringLiteral("power.ini"), powerReply);
    MainWindow &w = *f.window;
    QVERIFY(f.login());
    const QList<pixinfo> before = Inspector::pixList(w);
    f.clickRow(row);
    // Stopping the simulator after login means the list exists but the power request cannot reach
    // the broker.
    if (brokerGone)
        f.sim.stop();
    MessageBoxAnswerer answerer;
    QTest::mouseClick(f.button(button), Qt::LeftButton);
    // Waits up to 10 s for exactly one message box, which ends the failure path.
    QTRY_COMPARE_WITH_TIMEOUT(answerer.boxes.size(), 1, 10000);

    QCOMPARE(answerer.boxes.at(0).title, QStringLiteral("info"));
    QCOMPARE(answerer.boxes.at(0).text, message);
    QVERIFY(!Inspector::waitDialog(w));
    QVERIFY(!waitBoxShown(w));
    QCOMPARE(buttonStates(w), buttonsAfter);
    QCOMPARE(f.list()->count(), 5);
    const QList<pixinfo> &after = Inspector::pixList(w);
    QCOMPARE(after.size(), 5);
    // Every record keeps the status it had before the click.
    for (int r = 0; r < 5; ++r)
        QCOMPARE(after.at(r).powerState, before.at(r).powerState);
    // Login, list and the operation; no new list.
    QCOMPARE(f.sim.requests().size(), brokerGone ? 2 : 3);
    QCOMPARE(Inspector::refreshAfterPower(w), 0);
}

void TestPower::noSelection_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("sends");
    QTest::addColumn<QString>("message");

    QTest::newRow("poweron") << "poweronButton" << true << "不能启动,请稍等";
    QTest::newRow("poweroff") << "poweroffButton" << false << "请选择一个选项！！！";
    QTest::newRow("restart") << "restartButton" << false << "请选择一个选项！！！";
    QTest::newRow("hungup") << "hunguptoolButton" << false << "请选择一个选项！！！";
    QTest::newRow("resume") << "resumeButton" << false << "请选择一个选项！！！";
}

// Power-on goes out for whatever was selected last (here nothing, which the broker refuses); the
// others ask for a selection and leave no wait box behind.
void TestPower::noSelection()
{
    QFETCH(QString, button);
    QFETCH(bool, sends);
    QFETCH(QString, message);

    PowerFixture f;
    MainWindow &w = *f.window;
    QVERIFY(f.login());
    QVERIFY(f.list()->selectedItems().isEmpty());
    // The button is enabled even though no row is selected.
    QVERIFY(f.button(button)->isEnabled());
    MessageBoxAnswerer answerer;
    QTest::mouseClick(f.button(button), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(answerer.boxes.size(), 1, 10000);

    QCOMPARE(answerer.boxes.at(0).title, QStringLiteral("info"));
    QCOMPARE(answerer.boxes.at(0).text, message);
    QVERIFY(!Inspector::waitDialog(w));
    QVERIFY(!waitBoxShown(w));
    // Whether the request was sent or refused, all five power buttons end in the same state.
    QCOMPARE(buttonStates(w), QStringLiteral("DDDDD"));
    if (sends) {
        QCOMPARE(f.sim.requests().size(), 3);
        // With nothing selected, SvrId is empty and DesktopId is 0, the same result
        // desktopIdFor("") gives.
        QCOMPARE(f.sim.requests().at(2), powerTarget + QStringLiteral("&SvrId=&DesktopId=0&Operation=2"));
    } else {
        QVERIFY(w.findChildren<ShowTextDialog *>().isEmpty());
        // Only config.txt and the list went out, and no wait box was created.
        QCOMPARE(f.sim.requests().size(), 2);
    }
}

void TestPower::desktopId_data()
{
    QTest::addColumn<QString>("selectedId");
    QTest::addColumn<QString>("desktopId");

    // The expected ids amount to this: the text after the first three characters, read as a signed
    // integer. "VM-1001" gives 1001, "DSK0042" gives 42 and "VM--7" gives -7. Three characters or
    // fewer, or a rest that is not wholly a number, give "0".
    QTest::newRow("demo desktop") << "VM-1001"
                                  << "1001";
    QTest::newRow("leading zeros") << "DSK0042"
                                   << "42";
    QTest::newRow("sign") << "VM--7"
                          << "-7";
    QTest::newRow("three characters") << "VM1"
                                      << "0";
    QTest::newRow("shorter") << "V"
                             << "0";
    QTest::newRow("empty") << ""
                           << "0";
    QTest::newRow("rest not a number") << "VM-12a"
                                       << "0";
    QTest::newRow("rest a letter") << "VM-x"
                                   << "0";
}

void TestPower::desktopId()
{
    QFETCH(QString, selectedId);
    QFETCH(QString, desktopId);

    QCOMPARE(desktopIdFor(selectedId), desktopId);
}

// Two records with the id of the selection: the request names the server of the last one, and a
// failure applies the status of each in turn, so the last one decides.
void TestPower::recordsSharingSelectedId()
{
    PowerFixture f;
    // Replaces the list with three desktops and no folders: First and Second share the id VM-2001
    // but differ in server and status.
    f.writeScenario(QStringLiteral("applist.ini"),
        "[AppList_NULL]\nAPP0=First\nAPP1=Second\nAPP2=Other\n"
        "[First]\nname=First\napp_id=VM-2001\ndesktop_power_statue=1\nServerId=SRV-1\n"
        "[Second]\nname=Second\napp_id=VM-2001\ndesktop_power_statue=5\nServerId=SRV-2\n"
        "[Other]\nname=Other\napp_id=VM-2002\ndesktop_power_statue=2\nServerId=SRV-3\n");
    // The power reply is a refusal, Result=1, so the failure path runs.
    f.writeScenario(QStringLiteral("power.ini"), "[Result]\nResult=1\n");
    MainWindow &w = *f.window;
    QVERIFY(f.login());
    f.clickRow(0);
    // Row 0 is First, with status 1.
    QCOMPARE(buttonStates(w), QStringLiteral("EDDDD"));
    MessageBoxAnswerer answerer;
    QTest::mouseClick(f.button(QStringLiteral("poweronButton")), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(answerer.boxes.size(), 1, 10000);

    // The server named is SRV-2, that of Second, the later record with the shared id.
    QCOMPARE(f.sim.requests().at(2), powerTarget + QStringLiteral("&SvrId=SRV-2&DesktopId=2001&Operation=2"));
    QCOMPARE(answerer.texts(), QStringList {QStringLiteral("不能启动,请稍等")});
    // The buttons now follow status 5 of Second, not status 1 of First, which was the clicked row.
    QCOMPARE(buttonStates(w), QStringLiteral("DEDDD"));
}

// The refresh after a power operation is done with; the next login closes its own wait box.
void TestPower::laterLoginAfterPower()
{
    const auto restoreWait = shortenPowerWait(50);
    PowerFixture f;
    MainWindow &w = *f.window;
    QVERIFY(f.login());
    f.clickRow(2);
    MessageBoxAnswerer answerer;
    QTest::mouseClick(f.button(QStringLiteral("poweronButton")), Qt::LeftButton);
    // Four requests and five rows mean the refresh after power on has finished.
    QTRY_COMPARE_WITH_TIMEOUT(f.sim.requests().size(), 4, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(f.list()->count(), 5, 10000);

    // Going back to the login page, then logging in again.
    f.tabs()->setCurrentIndex(0);
    QVERIFY(f.login());
    // Six requests: the four from before, then config.txt and the list from the second login.
    QCOMPARE(f.sim.requests().size(), 6);
    QCOMPARE(f.sim.requests().at(4), QStringLiteral("/config.txt"));
    QVERIFY(!Inspector::waitDialog(w));
    QVERIFY(!waitBoxShown(w));
    QCOMPARE(Inspector::refreshAfterPower(w), 0);
    QCOMPARE(f.tabs()->currentIndex(), 1);
    QCOMPARE(f.list()->count(), 5);
    QCOMPARE(answerer.boxes.size(), 0);
}

// Each build of the list decodes its icons anew. The view caches what it paints under the icon's
// key, so an unchanged picture must come back as the same icon, or every refresh adds copies to
// that cache; a changed picture must get an icon of its own.
void TestPower::iconsKeptAcrossRebuilds()
{
    PowerFixture f;
    QVERIFY(f.login());
    // Collects each row's icon cacheKey in row order.
    const auto keys = [&f] {
        QList<qint64> keys;
        for (int row = 0; row < f.list()->count(); ++row)
            keys.append(f.list()->item(row)->icon().cacheKey());
        return keys;
    };
    const QList<qint64> first = keys();
    // A key of 0 would mean a null icon, so every row has a picture.
    QVERIFY(std::all_of(first.begin(), first.end(), [](qint64 key) { return key != 0; }));
    f.tabs()->setCurrentIndex(0);
    // A second login rebuilds the list from a fresh reply, yet every row must keep the key it had.
    QVERIFY(f.login());
    QCOMPARE(keys(), first);

    IconCache cache;
    QImage picture(36, 36, QImage::Format_Indexed8);
    picture.setColorTable({qRgb(200, 0, 0), qRgb(0, 0, 200)});
    picture.fill(0);
    const QIcon red = cache.icon(picture);
    // A deep copy with the same pixels gives the same key, so the cache matches on content, not on
    // the QImage object.
    QCOMPARE(cache.icon(picture.copy()).cacheKey(), red.cacheKey());
    // One pixel changed to palette index 1 must give a different icon, and that icon must paint
    // the pixel in that index's colour.
    picture.setPixel(5, 5, 1);
    const QIcon changed = cache.icon(picture);
    QVERIFY(changed.cacheKey() != red.cacheKey());
    QCOMPARE(changed.pixmap(36, 36).toImage().pixel(5, 5), qRgb(0, 0, 200));
    // Same indices, different colour table: the palette takes part in the match too.
    picture.setColorTable({qRgb(0, 200, 0), qRgb(0, 0, 200)});
    QVERIFY(cache.icon(picture).cacheKey() != changed.cacheKey());
}

// After a success the desktop needs its time; meanwhile the window keeps working.
void TestPower::windowAnswersDuringWait()
{
    // A 600000 ms (ten-minute) wait stays active for the whole test, so any refresh seen would be
    // a fault.
    const auto restoreWait = shortenPowerWait(600000);
    PowerFixture f;
    MainWindow &w = *f.window;
    QVERIFY(f.login());
    f.clickRow(2);
    MessageBoxAnswerer answerer;
    QTest::mouseClick(f.button(QStringLiteral("poweronButton")), Qt::LeftButton);
    // The reply has been read once its file holds it; the wait has begun.
    QTRY_VERIFY_WITH_TIMEOUT(readFile(QStringLiteral("powermanager.ini")).contains("Result=0"), 10000);

    bool fired = false;
    // The lambda runs only if the event loop keeps turning, so reaching fired shows the wait does
    // not block it.
    QTimer::singleShot(0, &w, [&fired] { fired = true; });
    QTRY_VERIFY_WITH_TIMEOUT(fired, 10000);
    // Selecting another desktop during the wait still works and sets the buttons from that
    // desktop's status.
    f.clickRow(3);
    QCOMPARE(Inspector::selectedId(w), QStringLiteral("VM-1002"));
    QCOMPARE(buttonStates(w), QStringLiteral("DEEEE"));

    QVERIFY(Inspector::waitDialog(w) && Inspector::waitDialog(w)->isVisible());
    QCOMPARE(f.list()->count(), 5);
    // Only login, list and power so far; no refresh has been sent.
    QCOMPARE(f.sim.requests().size(), 3);
    QCOMPARE(answerer.boxes.size(), 0);
}

// The wait after a success shows the seconds left, and its end says so in the status bar.
void TestPower::waitCountsDown()
{
    // With a 4000 ms wait, the countdown can show at most 4 seconds left.
    const auto restoreWait = shortenPowerWait(4000);
    PowerFixture f;
    MainWindow &w = *f.window;
    QVERIFY(f.login());
    f.clickRow(3);
    MessageBoxAnswerer answerer;
    QTest::mouseClick(f.button(QStringLiteral("restartButton")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(Inspector::waitingForRefresh(w), 10000);

    // Every text the box shows until it goes.
    const QPointer<QLabel> label = Inspector::waitDialog(w)->findChild<QLabel *>(QStringLiteral("label"));
    QStringList shown;
    QElapsedTimer clock;
    clock.start();
    while (label && clock.elapsed() < 20000) {
        // Records each text only when it changes, polling every 20 ms.
        if (shown.isEmpty() || shown.last() != label->text())
            shown << label->text();
        QTest::qWait(20);
    }
    QVERIFY(!label);
    QVERIFY2(shown.size() >= 2, qPrintable(shown.join(QLatin1Char('|'))));
    // Starting from 5, each count shown must be at least 1 and below the one before, for example
    // 4, 3, 2, 1.
    int previous = 5;
    for (const QString &text : qAsConst(shown)) {
        const QString prefix = QStringLiteral("重新启动 \n请稍等... 还剩 ");
        QVERIFY2(text.startsWith(prefix) && text.endsWith(QStringLiteral(" 秒")), qPrintable(text));
        // Takes the part after the prefix and chops its last two characters, the space and the
        // seconds unit, leaving the number.
        const int left = text.mid(prefix.size()).chopped(2).toInt();
        QVERIFY2(left >= 1 && left < previous, qPrintable(shown.join(QLatin1Char('|'))));
        previous = left;
    }
    QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("桌面 设计工作站 已重新启动"));
    // Once the countdown ends, the list request is sent as the fourth request.
    QTRY_COMPARE_WITH_TIMEOUT(f.sim.requests().size(), 4, 10000);
    QCOMPARE(answerer.boxes.size(), 0);
}

// A login started while a power operation waits takes over: the old wait and its refresh are dropped,
// and the login ends as any login does.
void TestPower::loginDuringWaitCancelsRefresh()
{
    const auto restoreWait = shortenPowerWait(600000);
    PowerFixture f;
    MainWindow &w = *f.window;
    QVERIFY(f.login());
    f.clickRow(3);
    MessageBoxAnswerer answerer;
    QTest::mouseClick(f.button(QStringLiteral("poweroffButton")), Qt::LeftButton);
    // Power off on row 3 has succeeded, and the ten-minute wait has begun.
    QTRY_VERIFY_WITH_TIMEOUT(Inspector::waitingForRefresh(w), 10000);

    f.tabs()->setCurrentIndex(0);
    // The new login succeeds while the old wait would still have minutes to run.
    QVERIFY(f.login());
    QVERIFY(!Inspector::waitingForRefresh(w));
    QVERIFY(!waitBoxShown(w));
    QCOMPARE(Inspector::refreshAfterPower(w), 0);
    QCOMPARE(f.list()->count(), 5);
    QCOMPARE(Inspector::pixList(w).size(), 5);
    // Five requests: config.txt, the list, power, then config.txt and the list of the new login.
    // No refresh list follows the power operation.
    QCOMPARE(f.sim.requests().size(), 5);
    QCOMPARE(answerer.boxes.size(), 0);
}

QTEST_MAIN(TestPower)
#include "tst_power.moc"
