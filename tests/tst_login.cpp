// The login against the broker simulator: the requests as sent, the application list as shown,
// the messages of a failed or empty login, and the power button states of a clicked desktop.

#include "app/mainwindow.h"
#include "app/showtextdialog.h"
#include "broker/brokerrequest.h"
#include "broker/powerstate.h"
#include "mainwindowinspector.h"
#include "testenv.h"

#include <QBuffer>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTextCodec>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// Turns a UTF-8 literal into GBK bytes for the scenario files; the tests then compare the shown
// texts with the Unicode originals, so a row only matches if the client decodes GBK back
// correctly.
QByteArray gbk(const char *utf8)
{
    return QTextCodec::codecForName("GBK")->fromUnicode(QString::fromUtf8(utf8));
}

// Encodes the image as PNG into an in-memory buffer and returns the bytes, which entry() then
// writes out as hex.
QByteArray pngOf(const QImage &image)
{
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    return png.data();
}

// A square image of one colour, which compresses to a small PNG, unlike noiseImage.
QImage filledImage(int size, QRgb colour)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Noise compresses badly: an icon of well over 5000 bytes.
QImage noiseImage(int size)
{
    // The fixed seed makes every call produce the same pixels, so a decoded icon can be compared
    // with a fresh noiseImage of the same size.
    QImage image(size, size, QImage::Format_RGB32);
    QRandomGenerator random(4711);
    // OR-ing 0xff000000 into each random value forces full alpha, so the RGB32 pixels survive a
    // PNG round trip unchanged.
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y, random.generate() | 0xff000000u);
    }
    return image;
}

// An entry group of an application list.
QByteArray entry(const QByteArray &group, const QByteArray &icon, const QByteArray &iconName,
    const QByteArray &name, const QByteArray &appId, const QByteArray &status = {},
    const QByteArray &serverId = {})
{
    // Builds one INI group: the icon bytes go out as hex (bytes 0x89 0x50 become "8950"), followed
    // by the name keys and the id.
    QByteArray text = '[' + group + "]\nico=" + icon.toHex() + "\nico_name=" + iconName + "\nname=" + name
        + "\napp_id=" + appId + '\n';
    // An empty status or server id leaves its key out entirely rather than writing a blank value,
    // so folder entries carry neither key.
    if (!status.isEmpty())
        text += "desktop_power_statue=" + status + '\n';
    if (!serverId.isEmpty())
        text += "ServerId=" + serverId + '\n';
    return text;
}

QString md5Text(const QString &password)
{
    // Lowercase hex MD5 of the password's UTF-8 bytes; the Application rows expect this in PWD in
    // place of the plain password.
    return QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex());
}

bool powerButtonsVisible(MainWindow &w)
{
    // True only when every button listed in powerButtonNames is visible; each name must resolve to
    // a QToolButton in the window.
    for (const char *name : powerButtonNames) {
        if (!w.findChild<QToolButton *>(QLatin1String(name))->isVisible())
            return false;
    }
    return true;
}

// A temporary world, a broker simulator with a scenario folder, and the window once opened.
class LoginFixture
{
public:
    // Members are built in declaration order: env, then scenario, then sim. That order lets sim
    // start with scenario.path() already valid, and the extra arguments are appended after the
    // scenario option.
    explicit LoginFixture(const QStringList &simArguments = {})
        : sim(QStringList {QStringLiteral("--scenario"), scenario.path()} + simArguments)
    {
    }

    // The file lands in the folder the simulator was started with. A failed QVERIFY here returns
    // only from this helper, so the calling test carries on.
    void writeScenario(const QString &name, const QByteArray &content)
    {
        QFile file(scenario.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(content), qint64(content.size()));
    }

    // The user demo, the password Secret42 and the domain CORP appear verbatim in
    // desktopListTarget, and host and port point at this fixture's simulator.
    ServerInfo profile() const
    {
        return {sim.host(), sim.portText(), QStringLiteral("demo"), QStringLiteral("Secret42"),
            QStringLiteral("CORP"), QStringLiteral("1024x768"), QStringLiteral("24"), QStringLiteral("yes")};
    }

    // Writes the profiles before the window is constructed, then replaces any earlier window. The
    // returned reference stays valid until the next open() or the end of the fixture.
    MainWindow &open(const QList<ServerInfo> &profiles)
    {
        writeProfiles(profiles);
        window.reset(new MainWindow);
        window->show();
        return *window;
    }

    MainWindow &open() { return open({profile()}); }

    // Looks a child up by object name and returns null if there is none; the type defaults to
    // QToolButton because most lookups are buttons.
    template<typename T = QToolButton> T *widget(const char *name) const
    {
        return window->findChild<T *>(QLatin1String(name));
    }

    // A real mouse click, which a disabled button ignores; newLoginDropsEarlierRequests relies on
    // this and calls the slot directly instead.
    void pressLogin() { QTest::mouseClick(widget("OK_Button"), Qt::LeftButton); }
    QListWidget *list() const { return widget<QListWidget>("listWidget"); }
    QTabWidget *tabs() const { return widget<QTabWidget>("tabWidget"); }

    // Clicks the centre of the row's visual rectangle in viewport coordinates, so the row must
    // exist and be laid out.
    void clickRow(int row)
    {
        QListWidget *rows = list();
        QTest::mouseClick(
            rows->viewport(), Qt::LeftButton, {}, rows->visualItemRect(rows->item(row)).center());
    }

    // A single click followed by a double click at the same point, so the row is selected before
    // it is activated.
    void activateRow(int row)
    {
        QListWidget *rows = list();
        const QPoint centre = rows->visualItemRect(rows->item(row)).center();
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(rows->viewport(), Qt::LeftButton, {}, centre);
    }

    // Destruction runs in reverse order: the window goes first, then the simulator, then the
    // temporary folder and the environment.
    TestEnvironment env;
    QTemporaryDir scenario;
    BrokerSim sim;
    std::unique_ptr<MainWindow> window;
};

// The Desktop form of the list request: plain password, domain included, no trailing suffix.
const QByteArray desktopListTarget = "/velagent/agent.xgi?CMD=GETAppList&Language=EN&User=demo&PWD=Secret42"
                                     "&Domain=CORP&AuthFlag=&AuthType=0&Policy=1,n,n,y,n";
// Every failed broker probe shows this text verbatim as the message box's main text.
const QString brokerWarning
    = QStringLiteral("the server is abnormity, can't connect this server,change one other please!");

} // namespace

// Each private slot runs as one test function; a slot ending in _data supplies the rows of the
// slot of the same name.
class TestLogin : public QObject
{
    Q_OBJECT

private slots:
    void loginRequestsAndLabel_data();
    void loginRequestsAndLabel();
    void listRowsAndIcons();
    void backToTopLevel();
    void hostileNames();
    void buttonVisibilityFollowsType();
    void judgestatusTable_data();
    void judgestatusTable();
    void brokerFailures_data();
    void brokerFailures();
    void typeInOtherLetterCase();
    void httpsAddressKept();
    void pendingLogin();
    void newLoginDropsListOnItsWay();
    void validation_data();
    void validation();
    void listTabBeforeLogin();
    void emptyListOnFirstLogin_data();
    void emptyListOnFirstLogin();
    void newLoginDropsEarlierRequests_data();
    void newLoginDropsEarlierRequests();
};

void TestLogin::loginRequestsAndLabel_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("listTarget");

    // 150 and 200 characters, long enough that any truncation of the credentials in the request
    // would show.
    const QString longUser = QString(150, QLatin1Char('u'));
    const QString longPassword = QString(200, QLatin1Char('p'));
    QTest::newRow("Desktop") << "Desktop"
                             << "127.0.0.1"
                             << "demo"
                             << "Secret42" << desktopListTarget;
    QTest::newRow("Desktop, address with scheme") << "Desktop"
                                                  << "http://127.0.0.1"
                                                  << "demo"
                                                  << "Secret42" << desktopListTarget;
    QTest::newRow("Desktop, long credentials")
        << "Desktop"
        << "127.0.0.1" << longUser << longPassword
        << QByteArray("/velagent/agent.xgi?CMD=GETAppList&Language=EN&User=" + longUser.toLatin1()
               + "&PWD=" + longPassword.toLatin1() + "&Domain=CORP&AuthFlag=&AuthType=0&Policy=1,n,n,y,n");
    // The Application form hashes the password, has no Domain parameter and ends in "%20HTTP/1.1".
    QTest::newRow("Application") << "Application"
                                 << "127.0.0.1"
                                 << "demo"
                                 << "Secret42"
                                 << QByteArray("/velagent/agent.xgi?CMD=GETAppList&Language=EN&User=demo&PWD="
                                        + md5Text("Secret42").toLatin1()
                                        + "&AuthFlag=&AuthType=0&Policy=1,n,n,y,n%20HTTP/1.1");
    QTest::newRow("Application, long credentials")
        << "Application"
        << "127.0.0.1" << longUser << longPassword
        << QByteArray("/velagent/agent.xgi?CMD=GETAppList&Language=EN&User=" + longUser.toLatin1() + "&PWD="
               + md5Text(longPassword).toLatin1() + "&AuthFlag=&AuthType=0&Policy=1,n,n,y,n%20HTTP/1.1");
}

void TestLogin::loginRequestsAndLabel()
{
    QFETCH(QString, type);
    QFETCH(QString, server);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QByteArray, listTarget);

    // The simulator only lists for these credentials: the list arrives only if they arrived whole.
    LoginFixture f({QStringLiteral("--type"), type, QStringLiteral("--user"), user,
        QStringLiteral("--password"), password});
    // Only server, user and password are overridden; the port stays the simulator's.
    ServerInfo profile = f.profile();
    profile.server = server;
    profile.userName = user;
    profile.userPassword = password;
    MainWindow &w = f.open({profile});
    MessageBoxAnswerer answerer;
    f.pressLogin();
    // The OK button is enabled again once the login has finished, with a limit of 10 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(f.widget("OK_Button")->isEnabled(), 10000);

    // Exactly two requests, and in this order: the probe for /config.txt, then the list.
    QCOMPARE(
        f.sim.requests(), (QStringList {QStringLiteral("/config.txt"), QString::fromLatin1(listTarget)}));
    // Five rows, which is the simulator's demo list, and tab index 1 is the list tab.
    QCOMPARE(f.list()->count(), 5);
    QCOMPARE(answerer.boxes.size(), 0);
    QCOMPARE(f.tabs()->currentIndex(), 1);
    QVERIFY(!Inspector::waitDialog(w));
    QVERIFY(!waitBoxShown(w));
    // A successful login sets logonDone to 1.
    QCOMPARE(Inspector::logonDone(w), 1);
    QCOMPARE(f.widget<QLabel>("AppListlabel")->text(),
        QStringLiteral("用户: ") + user + QStringLiteral("\t\n服务器: \t\n") + server);
    // One line says which broker the list is from, port included.
    QCOMPARE(f.widget<QLabel>("brokerLabel")->text(),
        QStringLiteral("服务器: http://127.0.0.1:") + f.sim.portText());
    QVERIFY(f.widget<QLabel>("brokerLabel")->isVisible());
    // Power buttons show only after a Desktop login.
    QCOMPARE(powerButtonsVisible(w), type == QLatin1String("Desktop"));
}

// Two folders and three entries: folders first, then the entries, each row its own record.
void TestLogin::listRowsAndIcons()
{
    LoginFixture f;
    // A 32x32 one-colour icon, which stays small as a PNG.
    const QByteArray smallIcon = pngOf(filledImage(32, qRgb(0x5b, 0x8d, 0xb8)));
    const QByteArray largeIcon = pngOf(noiseImage(96));
    // Checks that the noise icon really exceeds 5000 bytes, so this test does exercise a large
    // icon.
    QVERIFY(largeIcon.size() > 5000);
    // DirList names two folders, each folder group points at its own list group, and AppList_NULL
    // holds the three top-level entries. The Broken entry's ico is the hex of plain text.
    f.writeScenario(QStringLiteral("applist.ini"),
        "[DirList]\nDIR0=Office\nDIR1=Tools\n"
        "[Office]\napplist=OfficeApps\nid=F001\nname="
            + gbk("办公软件")
            + "\n"
              "[Tools]\napplist=ToolsApps\nid=F002\nname="
            + gbk("工具")
            + "\n"
              "[OfficeApps]\nAPP0=Writer\n[ToolsApps]\nAPP0=Browser\n"
              "[AppList_NULL]\nAPP0=Desk1\nAPP1=Design\nAPP2=Broken\n"
            + entry("Writer", smallIcon, "writer.png", gbk("文字处理"), "APP1101")
            + entry("Browser", smallIcon, "browser.png", gbk("浏览器"), "APP1201")
            + entry("Desk1", smallIcon, "desk1.png", gbk("财务桌面"), "VM-1001", "1", "SRV-A")
            + entry("Design", largeIcon, "design.png", gbk("设计工作站"), "VM-1002", "2", "SRV-B")
            + entry("Broken", "not an image", "broken.png", gbk("测试桌面"), "VM-1003", "4", "SRV-C"));
    MainWindow &w = f.open();
    MessageBoxAnswerer answerer;
    f.pressLogin();
    QTRY_VERIFY_WITH_TIMEOUT(f.widget("OK_Button")->isEnabled(), 10000);
    QCOMPARE(answerer.boxes.size(), 0);

    // One record per row, in row order: two folders first, then the three desktops.
    const QList<pixinfo> &records = Inspector::pixList(w);
    const QStringList texts {QStringLiteral("办公软件"), QStringLiteral("工具"), QStringLiteral("财务桌面"),
        QStringLiteral("设计工作站"), QStringLiteral("测试桌面")};
    const QStringList ids {"F001", "F002", "VM-1001", "VM-1002", "VM-1003"};
    QCOMPARE(f.list()->count(), 5);
    QCOMPARE(records.size(), 5);
    for (int row = 0; row < 5; ++row) {
        QCOMPARE(records.at(row).index, row);
        QCOMPARE(records.at(row).text, texts.at(row));
        QCOMPARE(records.at(row).name, texts.at(row));
        QCOMPARE(records.at(row).appId, ids.at(row));
        QCOMPARE(f.list()->item(row)->text(), texts.at(row));
    }

    // A folder's icon path is its group name plus ".bmp" (Office gives "Office.bmp"), and the file
    // lives in the working folder.
    const QList<AppFolder> &folders = Inspector::folderList(w);
    QCOMPARE(folders.size(), 2);
    QCOMPARE(folders.at(0).iconPath, QStringLiteral("Office.bmp"));
    QCOMPARE(folders.at(0).appListGroup, QStringLiteral("OfficeApps"));
    QCOMPARE(folders.at(1).iconPath, QStringLiteral("Tools.bmp"));
    for (int row = 0; row < 2; ++row) {
        QCOMPARE(records.at(row).iconPath, folders.at(row).iconPath);
        QVERIFY(QFile::exists(f.env.workFolder() + QLatin1Char('/') + folders.at(row).iconPath));
        QVERIFY(records.at(row).powerState.isEmpty());
        QVERIFY(records.at(row).serverId.isEmpty());
    }

    // sharedFolder already ends in a separator, since file names are appended to it directly.
    const QString shared = f.env.sharedFolder();
    QCOMPARE(records.at(2).iconPath, shared + QStringLiteral("desk1.png"));
    QCOMPARE(QImage(records.at(2).iconPath).size(), QSize(32, 32));
    QCOMPARE(QImage(records.at(3).iconPath).size(), QSize(96, 96));
    // Converted to RGB32 because a decoded PNG may load as another format; the pixels must match a
    // fresh noiseImage(96) exactly.
    QCOMPARE(QImage(records.at(3).iconPath).convertToFormat(QImage::Format_RGB32), noiseImage(96));
    QVERIFY(!f.list()->item(2)->icon().pixmap(24).isNull());
    QCOMPARE(records.at(3).powerState, QStringLiteral("2"));
    QCOMPARE(records.at(3).serverId, QStringLiteral("SRV-B"));
    // An icon that is not an image: no file, and the row is shown without one.
    QCOMPARE(records.at(4).iconPath, shared + QStringLiteral("broken.png"));
    QVERIFY(!QFile::exists(records.at(4).iconPath));
    QVERIFY(f.list()->item(4)->icon().pixmap(24).isNull());
    // The icons of the folders' entries are ready for when a folder opens.
    QVERIFY(!QImage(shared + QStringLiteral("writer.png")).isNull());
    QVERIFY(!QImage(shared + QStringLiteral("browser.png")).isNull());

    // A click on a desktop selects it and sets the buttons from its status.
    f.clickRow(2);
    QCOMPARE(Inspector::selectedId(w), QStringLiteral("VM-1001"));
    // One letter per button, in the order poweron, poweroff, restart, hungup, resume, with E for
    // enabled and D for disabled. Status "1" leaves only poweron enabled.
    QCOMPARE(buttonStates(w), QStringLiteral("EDDDD"));
    f.clickRow(4);
    QCOMPARE(Inspector::selectedId(w), QStringLiteral("VM-1003"));
    // Status "4" enables every button except resume.
    QCOMPARE(buttonStates(w), QStringLiteral("EEEED"));
}

// Leaving a folder rebuilds the top level from the stored list, icons in the shared folder.
void TestLogin::backToTopLevel()
{
    LoginFixture f;
    MainWindow &w = f.open();
    MessageBoxAnswerer answerer;
    f.pressLogin();
    QTRY_VERIFY_WITH_TIMEOUT(f.widget("OK_Button")->isEnabled(), 10000);
    QCOMPARE(f.list()->count(), 5);
    // A copy rather than a reference, because the stored list is rebuilt when the folder opens and
    // again on the way back.
    const QList<pixinfo> firstBuild = Inspector::pixList(w);

    const QString broker = QStringLiteral("服务器: http://127.0.0.1:") + f.sim.portText();
    // Opens the first folder row, Office.
    f.activateRow(0);
    QVERIFY(f.widget("BackButton")->isVisible());
    QCOMPARE(f.list()->count(), 2); // the demo broker's office folder
    // Inside a folder, brokerLabel appends " / " and the folder's text.
    QCOMPARE(f.widget<QLabel>("brokerLabel")->text(), broker + QStringLiteral(" / ") + firstBuild.at(0).text);
    QTest::mouseClick(f.widget("BackButton"), Qt::LeftButton);
    QCOMPARE(f.widget<QLabel>("brokerLabel")->text(), broker);

    QVERIFY(!f.widget("BackButton")->isVisible());
    // A reference this time, to the list as rebuilt after Back.
    const QList<pixinfo> &records = Inspector::pixList(w);
    QCOMPARE(f.list()->count(), 5);
    QCOMPARE(records.size(), 5);
    QCOMPARE(Inspector::folderList(w).size(), 2);
    for (int row = 0; row < 5; ++row) {
        QCOMPARE(records.at(row).index, row);
        QCOMPARE(records.at(row).appId, firstBuild.at(row).appId);
        QCOMPARE(records.at(row).iconPath, firstBuild.at(row).iconPath);
        QCOMPARE(records.at(row).powerState, firstBuild.at(row).powerState);
        QCOMPARE(records.at(row).serverId, firstBuild.at(row).serverId);
        QCOMPARE(f.list()->item(row)->text(), firstBuild.at(row).text);
    }
    // The folder rows take no status or server from the entries built before them.
    QVERIFY(records.at(0).powerState.isEmpty() && records.at(0).serverId.isEmpty());
    QVERIFY(records.at(1).powerState.isEmpty() && records.at(1).serverId.isEmpty());
    // Rows 2 to 4 are the desktops: their icons are reloaded from the shared folder and must
    // decode.
    for (int row = 2; row < 5; ++row) {
        QVERIFY(records.at(row).iconPath.startsWith(f.env.sharedFolder()));
        QVERIFY(!QImage(records.at(row).iconPath).isNull());
        QVERIFY(!f.list()->item(row)->icon().pixmap(24).isNull());
    }
    QCOMPARE(answerer.boxes.size(), 0);
}

// Names from the broker that would lead out of their folder write nothing; the rows stay.
void TestLogin::hostileNames()
{
    LoginFixture f;
    // A 16x16 icon shared by all four hostile entries.
    const QByteArray icon = pngOf(filledImage(16, qRgb(0xc9, 0xa6, 0x6b)));
    // Folder names contain ".." and "/", and icon names use "../", "a/b" and a backslash. Only the
    // Inner entry, which sits inside the folder, is not shown at the top level.
    f.writeScenario(QStringLiteral("applist.ini"),
        "[DirList]\nDIR0=../evil\nDIR1=a/b\n"
        "[../evil]\napplist=EvilApps\nid=F666\nname=Evil\n"
        "[a/b]\napplist=SubApps\nid=F667\nname=Sub\n"
        "[EvilApps]\nAPP0=Inner\n"
        "[AppList_NULL]\nAPP0=Up\nAPP1=Down\nAPP2=Back\n"
            + entry("Inner", icon, "../../inner.png", "Inner", "APP9")
            + entry("Up", icon, "../x.png", "Up", "VM-1001", "1", "SRV-A")
            + entry("Down", icon, "a/b.png", "Down", "VM-1002", "2", "SRV-B")
            + entry("Back", icon, "..\\y.png", "Back", "VM-1003", "3", "SRV-C"));
    MainWindow &w = f.open();
    MessageBoxAnswerer answerer;
    f.pressLogin();
    QTRY_VERIFY_WITH_TIMEOUT(f.widget("OK_Button")->isEnabled(), 10000);

    QCOMPARE(f.list()->count(), 5);
    // The rows still show each name as the broker sent it.
    const QStringList texts {"Evil", "Sub", "Up", "Down", "Back"};
    for (int row = 0; row < 5; ++row) {
        QCOMPARE(f.list()->item(row)->text(), texts.at(row));
        QCOMPARE(Inspector::pixList(w).at(row).index, row);
    }
    // Every picture the client wrote lies directly in the shared folder or the working folder.
    const QString shared = QDir::cleanPath(f.env.sharedFolder());
    const QString work = QDir::cleanPath(f.env.workFolder());
    // Walks the whole test environment, hidden files and subfolders included. Every file must lie
    // directly in one of the two folders, and no .png or .bmp may exist anywhere, so none of these
    // names led to a written picture.
    QDirIterator files(f.env.path(QString()), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QFileInfo file(files.next());
        QVERIFY2(file.absolutePath() == shared || file.absolutePath() == work, qPrintable(file.filePath()));
        QVERIFY2(!file.fileName().endsWith(QLatin1String(".png"))
                && !file.fileName().endsWith(QLatin1String(".bmp")),
            qPrintable(file.filePath()));
    }
    QCOMPARE(answerer.boxes.size(), 0);
}

void TestLogin::buttonVisibilityFollowsType()
{
    LoginFixture f;
    // A second simulator of type Application, on its own port of the same host.
    BrokerSim applications({QStringLiteral("--type"), QStringLiteral("Application")});
    QVERIFY(applications.isRunning());
    ServerInfo second = f.profile();
    second.port = applications.portText();
    // Profile 0 logs in to the Desktop simulator, profile 1 to the Application one.
    MainWindow &w = f.open({f.profile(), second});
    MessageBoxAnswerer answerer;
    QComboBox *servers = f.widget<QComboBox>("ServercomboBox");

    // Going back to profile 0 checks that the buttons reappear after an Application login hid
    // them.
    for (const int profile : {0, 1, 0}) {
        // Login happens from tab 0, so each round switches back there first.
        f.tabs()->setCurrentIndex(0);
        servers->setCurrentIndex(profile);
        f.pressLogin();
        QTRY_VERIFY_WITH_TIMEOUT(f.widget("OK_Button")->isEnabled(), 10000);
        QCOMPARE(f.list()->count(), 5);
        QCOMPARE(powerButtonsVisible(w), profile == 0);
    }
    // The Application simulator saw only its one login: the probe and the list.
    QCOMPARE(applications.requests().size(), 2);
    QCOMPARE(answerer.boxes.size(), 0);
}

void TestLogin::judgestatusTable_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("buttons"); // poweron, poweroff, restart, hungup, resume

    // The starting pattern set up in judgestatusTable; a row expecting it shows that the status
    // was ignored.
    const QString unchanged = QStringLiteral("EDEDE");
    QTest::newRow("1") << "1"
                       << "EDDDD";
    QTest::newRow("2") << "2"
                       << "DEEEE";
    QTest::newRow("3") << "3"
                       << "DEEEE";
    QTest::newRow("4") << "4"
                       << "EEEED";
    QTest::newRow("5") << "5"
                       << "DEDDD";
    // Only the exact strings "1" to "5" count: a leading blank, a leading zero, an empty string or
    // "6" change nothing.
    QTest::newRow("blank before 1") << " 1" << unchanged;
    QTest::newRow("01") << "01" << unchanged;
    QTest::newRow("empty") << "" << unchanged;
    QTest::newRow("6") << "6" << unchanged;
}

void TestLogin::judgestatusTable()
{
    QFETCH(QString, status);
    QFETCH(QString, buttons);

    // No broker here: a window is built from empty profiles and never shown.
    TestEnvironment env;
    writeProfiles({});
    MainWindow w;
    // A start that no status produces, so that "changes nothing" shows.
    for (int i = 0; i < 5; ++i)
        w.findChild<QToolButton *>(QLatin1String(powerButtonNames[i]))->setEnabled(i % 2 == 0);
    // The loop above enables buttons 0, 2 and 4, which reads EDEDE. A status such as "3" must then
    // give DEEEE.
    Inspector::judgestatus(w, status);
    QCOMPARE(buttonStates(w), buttons);
}

void TestLogin::brokerFailures_data()
{
    // Options for the simulator, a config.txt to serve, whether to stop the simulator, a port to
    // type, and the expected cause line.
    QTest::addColumn<QStringList>("simArguments");
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<bool>("brokerDown");
    QTest::addColumn<QString>("port"); // empty: the simulator's
    QTest::addColumn<QString>("cause");

    const QString noType = QStringLiteral("应答中没有虚拟化类型，这不是本系统的服务器");
    const QString badPage = QStringLiteral("服务器给出的代理页面无效：");
    // brokerDown stops the simulator after the window opens, so the profile's port points at
    // nothing.
    QTest::newRow("unreachable") << QStringList() << QByteArray() << true << QString() << "连接被拒绝";
    // Each --misbehave option here applies to the config request: dropping the connection,
    // answering HTTP 500, delaying, oversizing or answering empty.
    QTest::newRow("connection dropped") << QStringList {"--misbehave", "drop:config"} << QByteArray() << false
                                        << QString() << "服务器没有应答就关闭了连接";
    QTest::newRow("HTTP error") << QStringList {"--misbehave", "http500:config"} << QByteArray() << false
                                << QString() << "HTTP 错误 500";
    // A delay of 600000 ms is far beyond the test's 10 second wait, so the client must give up on
    // its own.
    QTest::newRow("silent") << QStringList {"--misbehave", "delay=600000:config"} << QByteArray() << false
                            << QString() << "连接超时";
    QTest::newRow("too large") << QStringList {"--misbehave", "oversize:config"} << QByteArray() << false
                               << QString() << "应答过大";
    // A config with an agent page but no VirtulType key; an empty answer gets the same cause.
    QTest::newRow("no VirtulType") << QStringList() << QByteArray("[info]\nAgentPage=velagent/agent.xgi\n")
                                   << false << QString() << noType;
    QTest::newRow("empty answer") << QStringList {"--misbehave", "empty:config"} << QByteArray() << false
                                  << QString() << noType;
    QTest::newRow("agent page with query and fragment")
        << QStringList()
        << QByteArray("[info]\nVirtulType=Desktop\nAgentPage=AGENT.xgi?CMD=PowerOperate&SvrId=1#\n") << false
        << QString() << badPage + "AGENT.xgi?CMD=PowerOperate&SvrId=1#";
    QTest::newRow("agent page with a blank")
        << QStringList() << QByteArray("[info]\nVirtulType=Desktop\nAgentPage=velagent/agent.xgi x\n")
        << false << QString() << badPage + "velagent/agent.xgi x";
    // The value is quoted in the file, but the cause shows it without quotes, tab kept.
    QTest::newRow("agent page with a control character")
        << QStringList() << QByteArray("[info]\nVirtulType=Desktop\nAgentPage=\"velagent/\tagent.xgi\"\n")
        << false << QString() << badPage + "velagent/\tagent.xgi";
    // Port rows: a path with a parameter, 0, 65536 and a leading sign are all rejected, and the
    // cause repeats the text as typed.
    QTest::newRow("port with a path and a parameter")
        << QStringList() << QByteArray() << false << "80/x?User=admin&"
        << "端口号无效：80/x?User=admin&";
    QTest::newRow("port 0") << QStringList() << QByteArray() << false << "0"
                            << "端口号无效：0";
    QTest::newRow("port 65536") << QStringList() << QByteArray() << false << "65536"
                                << "端口号无效：65536";
    QTest::newRow("port with a sign") << QStringList() << QByteArray() << false << "+80"
                                      << "端口号无效：+80";
}

// Every way a probe can fail ends the same way: the fixed warning, with the server as typed and
// the cause beneath it.
void TestLogin::brokerFailures()
{
    QFETCH(QStringList, simArguments);
    QFETCH(QByteArray, config);
    QFETCH(bool, brokerDown);
    QFETCH(QString, port);
    QFETCH(QString, cause);

    // The limits are global, so they are saved first and the scope guard restores them even when a
    // QCOMPARE returns early.
    const BrokerLimits previousLimits = brokerLimits();
    const auto restoreLimits = qScopeGuard([previousLimits] { setBrokerLimits(previousLimits); });
    // The third value is maxBody, here 1024 * 1024 bytes.
    setBrokerLimits({1000, 60000, 1024 * 1024});
    LoginFixture f(simArguments);
    if (!config.isEmpty())
        f.writeScenario(QStringLiteral("config.txt"), config);
    ServerInfo profile = f.profile();
    if (!port.isEmpty())
        profile.port = port;
    MainWindow &w = f.open({profile});
    if (brokerDown)
        f.sim.stop();
    // A failed probe forgets an earlier login.
    Inspector::logonDone(w) = 1;
    MessageBoxAnswerer answerer;
    f.pressLogin();
    QTRY_VERIFY_WITH_TIMEOUT(f.widget("OK_Button")->isEnabled(), 10000);

    QCOMPARE(answerer.boxes.size(), 1);
    QCOMPARE(answerer.boxes.at(0).title, QStringLiteral("warning"));
    QCOMPARE(answerer.boxes.at(0).text, brokerWarning);
    // Here the server appears without a scheme and the port as typed, invalid text included.
    QCOMPARE(answerer.boxes.at(0).informative,
        QStringLiteral("服务器：127.0.0.1:") + profile.port + QStringLiteral("\n原因：") + cause);
    QVERIFY(!Inspector::waitDialog(w));
    QVERIFY(!waitBoxShown(w));
    QCOMPARE(Inspector::logonDone(w), 0);
    QCOMPARE(f.tabs()->currentIndex(), 0);
    QCOMPARE(f.list()->count(), 0);
    // Qt itself sends a request again once when its connection closes without an answer.
    QStringList sent = f.sim.requests();
    // Removes the duplicate request caused by Qt's resend.
    sent.removeDuplicates();
    // No request when the simulator is down or the port is invalid; otherwise only the probe.
    QCOMPARE(
        sent, brokerDown || !port.isEmpty() ? QStringList() : QStringList {QStringLiteral("/config.txt")});
    // Nothing of a refused answer is kept.
    QVERIFY(readFile(f.env.sharedFolder() + QStringLiteral("test.ini")).size() < 1024);
}

// "desktop" is neither form: no list request, an empty list, and no message that fits no type.
void TestLogin::typeInOtherLetterCase()
{
    LoginFixture f;
    f.writeScenario(
        QStringLiteral("config.txt"), "[info]\nVirtulType=desktop\nAgentPage=velagent/agent.xgi\n");
    MainWindow &w = f.open();
    MessageBoxAnswerer answerer;
    f.pressLogin();
    QTRY_VERIFY_WITH_TIMEOUT(f.widget("OK_Button")->isEnabled(), 10000);

    // The probe is the only request: no list is asked for.
    QCOMPARE(f.sim.requests(), QStringList {QStringLiteral("/config.txt")});
    QCOMPARE(f.list()->count(), 0);
    QVERIFY(Inspector::pixList(w).isEmpty());
    QVERIFY(!waitBoxShown(w));
    // The login still counts as done and opens the list tab, just without power buttons.
    QCOMPARE(Inspector::logonDone(w), 1);
    QCOMPARE(f.tabs()->currentIndex(), 1);
    QVERIFY(!powerButtonsVisible(w));
    QCOMPARE(answerer.boxes.size(), 0);
}

// An https:// address is used as typed; against a plain broker the handshake fails like any
// unusable broker.
void TestLogin::httpsAddressKept()
{
    const BrokerLimits previousLimits = brokerLimits();
    const auto restoreLimits = qScopeGuard([previousLimits] { setBrokerLimits(previousLimits); });
    // Keeps the default maxBody and changes only the other two limits.
    setBrokerLimits({2000, 60000, BrokerLimits().maxBody});
    LoginFixture f;
    ServerInfo profile = f.profile();
    profile.server = QStringLiteral("https://127.0.0.1");
    MainWindow &w = f.open({profile});
    QCOMPARE(f.widget<QLineEdit>("LServerEdit")->text(), profile.server);
    MessageBoxAnswerer answerer;
    f.pressLogin();
    // Checked right after the click, before any reply arrives: the URL keeps https.
    QCOMPARE(Inspector::serverUrl(w), QStringLiteral("https://127.0.0.1"));
    QTRY_VERIFY_WITH_TIMEOUT(f.widget("OK_Button")->isEnabled(), 10000);

    QCOMPARE(answerer.texts(), QStringList {brokerWarning});
    QVERIFY(!waitBoxShown(w));
    QCOMPARE(Inspector::logonDone(w), 0);
    // The TLS handshake fails before any HTTP request, so the simulator records nothing.
    QCOMPARE(f.sim.requests(), QStringList());
}

// While a login is pending the wait box names the broker as typed, and the list tab stays shut.
void TestLogin::pendingLogin()
{
    // The probe is held back for 600000 ms, so the login stays pending for the whole test.
    LoginFixture f({QStringLiteral("--misbehave"), QStringLiteral("delay=600000:config")});
    MainWindow &w = f.open();
    MessageBoxAnswerer answerer;
    f.pressLogin();

    // The button is disabled by the click itself, before any event loop runs.
    QVERIFY(!f.widget("OK_Button")->isEnabled());
    ShowTextDialog *box = Inspector::waitDialog(w);
    QVERIFY(box && box->isVisible());
    QCOMPARE(box->findChild<QLabel *>(QStringLiteral("label"))->text(),
        QStringLiteral("正在登陆： 127.0.0.1:") + f.sim.portText() + QStringLiteral("\n请稍等..."));
    // Switching to the list tab while the login is pending is undone at once.
    f.tabs()->setCurrentIndex(1);
    QCOMPARE(f.tabs()->currentIndex(), 0);
    // The probe may reach the simulator only after the click returns, hence the retry.
    QTRY_COMPARE_WITH_TIMEOUT(f.sim.requests(), QStringList {QStringLiteral("/config.txt")}, 10000);
    QCOMPARE(answerer.boxes.size(), 0);
}

// A list still being read when the user logs in again never reaches the new login's list.
void TestLogin::newLoginDropsListOnItsWay()
{
    // The new login's list comes late: the old list is long read by then, and must not be shown.
    LoginFixture f({QStringLiteral("--misbehave"), QStringLiteral("delay=1500:GETAppList")});
    MainWindow &w = f.open();
    MessageBoxAnswerer answerer;
    // Forty 40x40 noise icons make the stale list heavy to process.
    const QByteArray icon = pngOf(noiseImage(40));
    QByteArray stale = "[AppList_NULL]\n";
    QByteArray groups;
    for (int n = 0; n < 40; ++n) {
        stale += "APP" + QByteArray::number(n) + "=Old" + QByteArray::number(n) + '\n';
        groups += entry("Old" + QByteArray::number(n), icon, "old" + QByteArray::number(n) + ".png", "Old",
            "OLD-" + QByteArray::number(n));
    }
    // Counts every list the window shows; exactly one, the new login's, may come.
    QSignalSpy shown(&w, &MainWindow::appListShown);
    // The stale reply goes straight to the window, and the login follows at once.
    Inspector::showAppListReply(w, stale + groups);
    f.pressLogin();
    QTRY_VERIFY_WITH_TIMEOUT(f.widget("OK_Button")->isEnabled(), 10000);
    // An extra 300 ms gives any late stale list time to appear.
    QTest::qWait(300);

    QCOMPARE(shown.count(), 1);
    QCOMPARE(f.list()->count(), 5); // the simulator's demo list
    for (const pixinfo &record : Inspector::pixList(w))
        QVERIFY2(!record.appId.startsWith(QLatin1String("OLD-")), qPrintable(record.appId));
    QCOMPARE(answerer.boxes.size(), 0);
}

void TestLogin::validation_data()
{
    // Each row clears one field. Server and port share one message, user name and password the
    // other.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");

    QTest::newRow("no server") << "LServerEdit"
                               << "请设置服务器和端口号！！！";
    QTest::newRow("no port") << "PortlineEdit"
                             << "请设置服务器和端口号！！！";
    QTest::newRow("no user name") << "LNameEdit"
                                  << "请输入用户名和密码！！！";
    QTest::newRow("no password") << "LPasswdEdit"
                                 << "请输入用户名和密码！！！";
}

// A form that cannot log in sends nothing, and still empties the list of the last login.
void TestLogin::validation()
{
    QFETCH(QString, field);
    QFETCH(QString, message);

    // A first successful login fills the list, so the test can see the list being emptied.
    LoginFixture f;
    MainWindow &w = f.open();
    MessageBoxAnswerer answerer;
    f.pressLogin();
    QTRY_VERIFY_WITH_TIMEOUT(f.widget("OK_Button")->isEnabled(), 10000);
    QCOMPARE(f.list()->count(), 5);

    f.tabs()->setCurrentIndex(0);
    // Clears only this row's field; the other fields keep the profile's values.
    w.findChild<QLineEdit *>(field)->clear();
    f.pressLogin();

    QCOMPARE(answerer.boxes.size(), 1);
    QCOMPARE(answerer.boxes.at(0).title, QStringLiteral("info"));
    QCOMPARE(answerer.boxes.at(0).text, message);
    QVERIFY(f.widget("OK_Button")->isEnabled());
    QVERIFY(!waitBoxShown(w));
    QCOMPARE(f.list()->count(), 0);
    QVERIFY(Inspector::pixList(w).isEmpty());
    QVERIFY(Inspector::folderList(w).isEmpty());
    // Still only the two requests of the first login.
    QCOMPARE(f.sim.requests().size(), 2);
}

void TestLogin::listTabBeforeLogin()
{
    TestEnvironment env;
    writeProfiles({});
    MainWindow w;
    w.show();
    MessageBoxAnswerer answerer;
    auto *tabs = w.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    // Tries the list tab with no login done.
    tabs->setCurrentIndex(1);
    // The box may appear after the tab change returns, hence the retry.
    QTRY_COMPARE_WITH_TIMEOUT(answerer.boxes.size(), 1, 10000);
    QCOMPARE(answerer.boxes.at(0).title, QStringLiteral("info"));
    QCOMPARE(answerer.boxes.at(0).text, QStringLiteral("请先登录！！！"));
    QCOMPARE(tabs->currentIndex(), 0);
}

void TestLogin::emptyListOnFirstLogin_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("refusal");
    QTest::addColumn<QString>("message");

    // The simulator now expects the password Other, so the profile's Secret42 is refused with an
    // empty list.
    const QStringList wrongPassword {"--user", "demo", "--password", "Other"};
    QTest::newRow("Desktop") << "Desktop" << wrongPassword << "没有找到桌面！！！";
    QTest::newRow("Application") << "Application" << wrongPassword << "用户名密码错误！！！";
    // A list over the size limit is a failed request: nothing of it is kept.
    QTest::newRow("Desktop, list too large")
        << "Desktop" << QStringList {"--misbehave", "oversize:GETAppList"} << "没有找到桌面！！！";
}

// The broker refuses the credentials with an empty list: the first login of the run already gets
// the message of its broker type, and the list tab stays.
void TestLogin::emptyListOnFirstLogin()
{
    QFETCH(QString, type);
    QFETCH(QStringList, refusal);
    QFETCH(QString, message);

    const BrokerLimits previousLimits = brokerLimits();
    const auto restoreLimits = qScopeGuard([previousLimits] { setBrokerLimits(previousLimits); });
    // A longer first limit than in brokerFailures, with maxBody 1024 * 1024 bytes; the guard
    // restores the previous limits.
    setBrokerLimits({30000, 60000, 1024 * 1024});
    LoginFixture f(QStringList {QStringLiteral("--type"), type} + refusal);
    MainWindow &w = f.open();
    MessageBoxAnswerer answerer;
    f.pressLogin();
    QTRY_VERIFY_WITH_TIMEOUT(f.widget("OK_Button")->isEnabled(), 10000);
    // The box can come after the button is enabled again, so it is waited for separately.
    QTRY_COMPARE_WITH_TIMEOUT(answerer.boxes.size(), 1, 10000);

    QCOMPARE(answerer.boxes.at(0).title, QStringLiteral("info"));
    QCOMPARE(answerer.boxes.at(0).text, message);
    QCOMPARE(f.tabs()->currentIndex(), 1);
    QCOMPARE(f.list()->count(), 0);
    QCOMPARE(Inspector::logonDone(w), 1);
    QVERIFY(!waitBoxShown(w));
    // Both the probe and the list went out.
    QCOMPARE(f.sim.requests().size(), 2);
    // test2.ini reads back empty and no PNG lands in the shared folder, so nothing of a refused or
    // oversized list is kept.
    QCOMPARE(readFile(f.env.sharedFolder() + QStringLiteral("test2.ini")), QByteArray());
    QCOMPARE(QDir(f.env.sharedFolder()).entryList({QStringLiteral("*.png")}, QDir::Files), QStringList());
}

void TestLogin::newLoginDropsEarlierRequests_data()
{
    QTest::addColumn<QString>("delayed"); // the command broker A answers late
    QTest::addColumn<QString>("action"); // what is pending on A when the user logs in to B
    QTest::addColumn<QByteArray>("scenarioFile");
    QTest::addColumn<QByteArray>("scenario");
    QTest::addColumn<int>("requestsOnA"); // once the pending request has reached A

    // Counts on A: the probe, the list and the PowerOperate request make 3.
    QTest::newRow("power on, accepted")
        << "PowerOperate"
        << "power" << QByteArray("power.ini") << QByteArray("[Result]\nResult=0\n") << 3;
    QTest::newRow("power on, refused")
        << "PowerOperate"
        << "power" << QByteArray("power.ini") << QByteArray("[Result]\nResult=1\n") << 3;
    // The PowerOperate is answered, and the list refresh it triggers is the one held back, making
    // 4.
    QTest::newRow("list refresh after power")
        << "GETAppList"
        << "power" << QByteArray("power.ini") << QByteArray("[Result]\nResult=0\n") << 4;
    // The launch request comes after the probe and the list, making 3.
    QTest::newRow("launch") << "GETApplication"
                            << "launch" << QByteArray("launch.ini") << QByteArray("[result]\nresult=1\n")
                            << 3;
    // Here the first login's own list is the late one: the probe and the list make 2.
    QTest::newRow("list of a login") << "GETAppList"
                                     << "login" << QByteArray() << QByteArray() << 2;
}

// A request of the previous login that is still outstanding when the user logs in again is
// dropped: its late reply neither empties nor refetches the list (the Desktop form, with the
// password as typed, must never reach the new broker), shows no message and leaves the new
// login's wait box alone.
void TestLogin::newLoginDropsEarlierRequests()
{
    QFETCH(QString, delayed);
    QFETCH(QString, action);
    QFETCH(QByteArray, scenarioFile);
    QFETCH(QByteArray, scenario);
    QFETCH(int, requestsOnA);

    // A's held-back command answers 1500 ms late.
    const int delay = 1500;
    // Sets the power wait to 50; the guard sets it back to 0 when the test ends.
    setPowerWaitOverride(50);
    const auto restoreWait = qScopeGuard([] { setPowerWaitOverride(0); });
    // For example "delay=1500:PowerOperate" holds back only that command on A.
    LoginFixture f({QStringLiteral("--misbehave"), QStringLiteral("delay=%1:%2").arg(delay).arg(delayed)});
    if (!scenarioFile.isEmpty())
        f.writeScenario(QString::fromLatin1(scenarioFile), scenario);
    // Broker B answers the new login only after A's late reply has come.
    BrokerSim b({QStringLiteral("--type"), QStringLiteral("Application"), QStringLiteral("--misbehave"),
        QStringLiteral("delay=%1:config").arg(delay + 1500)});
    // B answers its probe after 3000 ms, well after A's late reply at about 1500 ms.
    QVERIFY(b.isRunning());
    ServerInfo second = f.profile();
    second.port = b.portText();
    // Profile 0 is broker A, this fixture's simulator; profile 1 is B.
    MainWindow &w = f.open({f.profile(), second});
    MessageBoxAnswerer answerer;

    f.pressLogin();
    // Except for the login row, the first login completes and then the action starts on row 2, the
    // desktop with status 1, so poweron is enabled.
    if (action != QLatin1String("login")) {
        QTRY_VERIFY_WITH_TIMEOUT(f.widget("OK_Button")->isEnabled(), 10000);
        QCOMPARE(f.list()->count(), 5);
        if (action == QLatin1String("power")) {
            f.clickRow(2);
            QTest::mouseClick(f.widget("poweronButton"), Qt::LeftButton);
        } else {
            f.activateRow(2);
        }
    }
    // Waits until the delayed request has actually reached A before switching brokers.
    QTRY_COMPARE_WITH_TIMEOUT(f.sim.requests().size(), requestsOnA, 10000);

    f.tabs()->setCurrentIndex(0);
    f.widget<QComboBox>("ServercomboBox")->setCurrentIndex(1);
    // The list of a pending login: the button is disabled, so log in the way the keyboard may.
    if (f.widget("OK_Button")->isEnabled())
        f.pressLogin();
    else
        QVERIFY(QMetaObject::invokeMethod(&w, "on_OK_Button_clicked"));

    // A's late reply has come and gone while B's login is still pending.
    QTest::qWait(delay + 500);
    // About 2000 ms after the switch, A's reply is in but B's probe is not, so the wait box shows,
    // the list is empty and no box appeared.
    QVERIFY(waitBoxShown(w));
    QVERIFY(!f.widget("OK_Button")->isEnabled());
    QCOMPARE(f.list()->count(), 0);
    QCOMPARE(answerer.boxes.size(), 0);

    // B's probe arrives at about 3000 ms, and its login then completes.
    QTRY_VERIFY_WITH_TIMEOUT(f.widget("OK_Button")->isEnabled(), 10000);
    QCOMPARE(f.list()->count(), 5);
    QCOMPARE(Inspector::pixList(w).size(), 5);
    QVERIFY(!waitBoxShown(w));
    QCOMPARE(f.tabs()->currentIndex(), 1);
    QCOMPARE(answerer.boxes.size(), 0);
    // A's count is unchanged, so its late reply fetched no new list.
    QCOMPARE(f.sim.requests().size(), requestsOnA);
    const QStringList sentToB = b.requests();
    QCOMPARE(sentToB.size(), 2);
    QCOMPARE(sentToB.at(0), QStringLiteral("/config.txt"));
    // B received the Application form with the hashed password, not the Desktop form with the
    // plain one.
    QVERIFY(sentToB.at(1).contains(QStringLiteral("&PWD=") + md5Text(QStringLiteral("Secret42"))));
}

// Builds main() for this test class; the moc include is needed because the Q_OBJECT class is
// defined in this .cpp.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"
