/*
 * Tests the profile store: where it lives, the exact INI text it writes, how it loads damaged or
 * odd files, and how a save fails or replaces what it finds at the path. Most tests use the path
 * from storePath, inside one temporary folder that the fixture owns for the whole run. Because
 * those tests share one file, they remove or overwrite it first where earlier content would
 * matter. findProfiles and startProfile cover pure functions on a profile list: finding profiles
 * by a host:port label, choosing the profile to start on and marking the last used.
 */
#include "platform/sharedfolder.h"
#include "profiles/serverstore.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// Declared so that addColumn and QFETCH can carry these types, and lists of them, as row data.
Q_DECLARE_METATYPE(ServerInfo)
Q_DECLARE_METATYPE(StoreSaveError)

namespace {

// Fills every field the file layout writes, with a fixed domain, resolution and depth. The default
// saveNamePwd of "no" means the user name and password are not stored.
ServerInfo profile(const QString &server, const QString &port, const QString &userName = QString(),
    const QString &password = QString(), const QString &saveNamePwd = QStringLiteral("no"))
{
    ServerInfo info;
    info.server = server;
    info.port = port;
    info.userName = userName;
    info.userPassword = password;
    info.domain = QStringLiteral("CORP");
    info.resolution = QStringLiteral("1024x768");
    info.depth = QStringLiteral("16");
    info.saveNamePwd = saveNamePwd;
    return info;
}

// The group names of an INI text, in file order.
QStringList groupsOf(const QByteArray &text)
{
    // A line counts as a header only if it starts with '[' and ends with ']', so a line ending in
    // "\r" would not be counted.
    QStringList groups;
    for (const QByteArray &line : text.split('\n')) {
        if (line.startsWith('[') && line.endsWith(']'))
            groups.append(QString::fromUtf8(line.mid(1, line.size() - 2)));
    }
    return groups;
}

// For a file the test process owns, Qt reports the User bits together with the Owner bits, so the
// expected value holds both pairs.
const QFileDevice::Permissions ownerReadWrite
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;

} // namespace

class TestServerStore : public QObject
{
    Q_OBJECT

private slots:
    void storeLivesInTheSharedFolder();
    void fileLayout();
    void loadEdgeFiles_data();
    void loadEdgeFiles();
    void saveAndLoad_data();
    void saveAndLoad();
    void sameSizeRewriteIsSeen();
    void findProfiles_data();
    void findProfiles();
    void failedSaveKeepsTheOldStore_data();
    void failedSaveKeepsTheOldStore();
    void storeIsOwnerOnly_data();
    void storeIsOwnerOnly();
    void plantedLinkIsReplaced_data();
    void plantedLinkIsReplaced();
    void hugeCountLoadsNothing();
    void startProfile_data();
    void startProfile();

private:
    // Every test that uses this path shares one file, which keeps whatever the previous test or
    // row left there.
    QString storePath() const { return folder.filePath(QStringLiteral("Serverset.conf")); }

    // Created once with the test object and removed with it.
    QTemporaryDir folder;
};

void TestServerStore::storeLivesInTheSharedFolder()
{
    TestEnvironment environment;
    QCOMPARE(serverStorePath(), environment.sharedFolder() + QStringLiteral("Serverset.conf"));
    const QFileInfo shared(environment.sharedFolder());
    QVERIFY(shared.isDir());
    // The User bits are masked out; what is left must be exactly owner read, write and execute,
    // with nothing for group or others.
    QCOMPARE(shared.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // The default path is the one that loads and saves.
    QVERIFY(saveServerStore({profile(QStringLiteral("10.0.0.5"), QStringLiteral("80"))}));
    QVERIFY(QFileInfo::exists(environment.sharedFolder() + QStringLiteral("Serverset.conf")));
    QCOMPARE(loadServerStore().size(), 1);
}

void TestServerStore::fileLayout()
{
    // Another copy of the client reads this file, so its text is fixed where it counts: group and
    // key names, Count as decimal text, the Base64 of the password's UTF-8 (quoted by the INI
    // writer because of its "="), an empty password stored empty.
    // A profile that does not remember credentials is written without them, whatever it holds;
    // the keys other copies ignore are written only when set.
    QList<ServerInfo> list {
        profile(QStringLiteral("10.0.0.5"), QStringLiteral("80"), QStringLiteral("alice"),
            QStringLiteral("Pässwörd密码"), QStringLiteral("yes")),
        profile(QStringLiteral("http://broker"), QStringLiteral("8080"), QStringLiteral("bob"),
            QStringLiteral("stale")),
    };
    // Only the first profile is flagged, so only its group has AutoLogin and LastUsed lines.
    list[0].autoLogin = true;
    list[0].lastUsed = true;
    QVERIFY(saveServerStore(list, nullptr, storePath()));
    // The expected text lists keys in byte order, upper case before lower case. ServerCount comes
    // last because '0' and '1' sort before 'C'.
    QCOMPARE(QString::fromUtf8(readFile(storePath())),
        QStringLiteral("[Server0]\n"
                       "AutoLogin=yes\n"
                       "Domain=CORP\n"
                       "LastUsed=yes\n"
                       "Port=80\n"
                       "Resolution=1024x768\n"
                       "Server=10.0.0.5\n"
                       "UserName=alice\n"
                       "UserPassword=\"UMKya3L4u9YrTHBeogglbL==\"\n"
                       "depth=16\n"
                       "savenamepwd=yes\n"
                       "\n"
                       "[Server1]\n"
                       "Domain=CORP\n"
                       "Port=8080\n"
                       "Resolution=1024x768\n"
                       "Server=http://broker\n"
                       "UserName=\n"
                       "UserPassword=\n"
                       "depth=16\n"
                       "savenamepwd=no\n"
                       "\n"
                       "[ServerCount]\n"
                       "Count=2\n"));
    // Confirms the stored value decodes to the same UTF-8 bytes, so the expected text above is
    // checked and not just copied.
    QCOMPARE(QByteArray::fromBase64("UMKya3L4u9YrTHBeogglbL=="), QStringLiteral("Pässwörd密码").toUtf8());
}

void TestServerStore::loadEdgeFiles_data()
{
    QTest::addColumn<QByteArray>("content"); // null: no file at all
    QTest::addColumn<QList<ServerInfo>>("expected");

    const QByteArray alice = "[Server0]\nServer=10.0.0.5\nPort=80\nUserName=alice\nUserPassword=cHc=\n"
                             "Domain=CORP\nResolution=1024x768\ndepth=16\nsavenamepwd=yes\n";
    const ServerInfo aliceProfile = profile(QStringLiteral("10.0.0.5"), QStringLiteral("80"),
        QStringLiteral("alice"), QStringLiteral("pw"), QStringLiteral("yes"));

    QTest::newRow("no file") << QByteArray() << QList<ServerInfo>();
    // An empty but non-null array, so this row writes a zero-byte file.
    QTest::newRow("empty file") << QByteArray("") << QList<ServerInfo>();
    // Without a ServerCount group nothing loads, even when a full Server0 group is present.
    QTest::newRow("no Count") << alice << QList<ServerInfo>();
    QTest::newRow("Count not a number") << alice + "[ServerCount]\nCount=two\n" << QList<ServerInfo>();
    QTest::newRow("negative Count") << alice + "[ServerCount]\nCount=-1\n" << QList<ServerInfo>();
    QTest::newRow("Count 0 with a Server0 group") << alice + "[ServerCount]\nCount=0\n"
                                                  << QList<ServerInfo>();
    // Count is bounded by the groups the file holds: none are invented, a gap is skipped.
    QTest::newRow("Count 2 with one group") << alice + "[ServerCount]\nCount=2\n"
                                            << QList<ServerInfo> {aliceProfile};
    // Count is the largest int but no ServerN group exists, so nothing loads.
    QTest::newRow("huge Count in a 31-byte file")
        << QByteArray("[ServerCount]\nCount=2147483647\n") << QList<ServerInfo>();
    // Groups load in ascending number, here Server2 and then Server2000000000. Server01 is skipped
    // because its name is not the plain decimal form. Fields missing from a group load empty.
    QTest::newRow("huge Count, a far group and a gap")
        << QByteArray(alice).replace("[Server0]", "[Server2]")
            + "[Server2000000000]\nServer=far\n[Server01]\nServer=not "
              "canonical\n[ServerCount]\nCount=2147483647\n"
        << QList<ServerInfo> {aliceProfile, [] {
                                  ServerInfo info;
                                  info.server = QStringLiteral("far");
                                  return info;
                              }()};
    // Bytes that do not form a usable INI file load nothing.
    QTest::newRow("binary garbage") << QByteArray::fromHex("00ff5b013d0a80815d0d0a3d436f756e740a")
                                    << QList<ServerInfo>();
    // Groups numbered at or above Count, and keys the store does not know, are left out.
    QTest::newRow("groups beyond Count and foreign keys ignored")
        << alice + "Colour=blue\n[Server1]\nServer=gone\n[ServerCount]\nCount=1\n"
        << QList<ServerInfo> {aliceProfile};
    QTest::newRow("missing keys read as empty")
        << QByteArray("[Server0]\nServer=h\n[ServerCount]\nCount=1\n") << QList<ServerInfo> {[] {
               ServerInfo info;
               info.server = QStringLiteral("h");
               return info;
           }()};

    ServerInfo lax = aliceProfile;
    lax.userPassword = QStringLiteral("ABC");
    // The row names give the rule: a tail that is not whole Base64 is dropped, and the decoded
    // password stops at its first NUL byte.
    QTest::newRow("password not whole Base64: the tail is ignored")
        << QByteArray(alice).replace("cHc=", "QUJDRA") + "[ServerCount]\nCount=1\n"
        << QList<ServerInfo> {lax};
    lax.userPassword = QStringLiteral("A");
    QTest::newRow("password ends at its first NUL") << QByteArray(alice).replace("cHc=", "QQBC")
            + "[ServerCount]\nCount=1\n" << QList<ServerInfo> {lax};
}

void TestServerStore::loadEdgeFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QList<ServerInfo>, expected);

    // Clears whatever an earlier row or test left at the shared path.
    QFile::remove(storePath());
    // A null array means the row tests a missing file, so nothing is written.
    if (!content.isNull())
        QVERIFY(writeFile(storePath(), content));
    const QList<ServerInfo> loaded = loadServerStore(storePath());
    QCOMPARE(loaded, expected);

    // The next save renumbers what was loaded and drops everything else.
    QVERIFY(saveServerStore(loaded, nullptr, storePath()));
    // Expected groups are Server0 to Server(n-1), followed by ServerCount.
    QStringList groups;
    for (int i = 0; i < loaded.size(); ++i)
        groups.append(QStringLiteral("Server") + QString::number(i));
    groups.append(QStringLiteral("ServerCount"));
    const QByteArray saved = readFile(storePath());
    QCOMPARE(groupsOf(saved), groups);
    // Count is rewritten as the number of profiles loaded, not the file's old value; the far-group
    // row goes from 2147483647 to 2.
    QVERIFY(saved.endsWith("[ServerCount]\nCount=" + QByteArray::number(loaded.size()) + '\n'));
    QVERIFY(!saved.contains("Colour"));
    // The rewritten file loads to the same list.
    QCOMPARE(loadServerStore(storePath()), expected);
}

void TestServerStore::saveAndLoad_data()
{
    QTest::addColumn<QList<ServerInfo>>("list");
    QTest::newRow("no profiles") << QList<ServerInfo>();
    QTest::newRow("non-ASCII password and server") << QList<ServerInfo> {profile(QStringLiteral("服务器"),
        QStringLiteral("80"), QStringLiteral("张三"), QStringLiteral("密码 é=&#\""), QStringLiteral("yes"))};
    QTest::newRow("2000-byte password") << QList<ServerInfo> {profile(QStringLiteral("h"),
        QStringLiteral("1"), QStringLiteral("u"), QStringLiteral("é").repeated(1000), QStringLiteral("yes"))};
    QTest::newRow("empty password kept empty") << QList<ServerInfo> {profile(
        QStringLiteral("h"), QStringLiteral("1"), QStringLiteral("u"), QString(), QStringLiteral("yes"))};
    // Brackets, ';', ',' and '=' in values must survive the INI round trip.
    QTest::newRow("values with INI syntax") << QList<ServerInfo> {profile(QStringLiteral("[h];x"),
        QStringLiteral("1,2"), QStringLiteral("a=b"), QStringLiteral("p"), QStringLiteral("yes"))};
    ServerInfo flagged = profile(QStringLiteral("h"), QStringLiteral("1"), QStringLiteral("u"),
        QStringLiteral("p"), QStringLiteral("yes"));
    flagged.autoLogin = true;
    ServerInfo lastUsed = profile(QStringLiteral("h"), QStringLiteral("2"));
    lastUsed.lastUsed = true;
    QTest::newRow("automatic login and last use") << QList<ServerInfo> {flagged, lastUsed};
    // Two profiles that differ only in user and password come back in the order saved.
    QTest::newRow("duplicate labels keep their order")
        << QList<ServerInfo> {profile(QStringLiteral("h"), QStringLiteral("1"), QStringLiteral("first"),
                                  QStringLiteral("1"), QStringLiteral("yes")),
               profile(QStringLiteral("h"), QStringLiteral("1"), QStringLiteral("second"),
                   QStringLiteral("2"), QStringLiteral("yes"))};
}

void TestServerStore::saveAndLoad()
{
    QFETCH(QList<ServerInfo>, list);

    // error starts as a failure value, so a save that never sets it cannot pass the next check.
    StoreSaveError error = StoreSaveError::WriteFailed;
    QVERIFY(saveServerStore(list, &error, storePath()));
    QCOMPARE(error, StoreSaveError::None);
    QCOMPARE(loadServerStore(storePath()), list);
}

void TestServerStore::sameSizeRewriteIsSeen()
{
    // Two saves of the same size in quick succession: a reader that caches by size and time must
    // still see the second.
    const ServerInfo first = profile(QStringLiteral("host-a"), QStringLiteral("80"));
    // Both hosts have the same length, so the two files have the same size.
    const ServerInfo second = profile(QStringLiteral("host-b"), QStringLiteral("80"));
    QVERIFY(saveServerStore({first}, nullptr, storePath()));
    QCOMPARE(loadServerStore(storePath()), QList<ServerInfo> {first});
    QVERIFY(saveServerStore({second}, nullptr, storePath()));
    QCOMPARE(loadServerStore(storePath()), QList<ServerInfo> {second});
}

void TestServerStore::findProfiles_data()
{
    QTest::addColumn<QString>("label");
    // The numbers are indexes into the list built in findProfiles(), in list order.
    QTest::addColumn<QList<int>>("matches");
    // The list is fixed in findProfiles() below.
    QTest::newRow("duplicates match in list order") << "10.0.0.5:80" << QList<int> {0, 1, 2};
    QTest::newRow("label with http:// matches the same") << "http://10.0.0.5:80" << QList<int> {0, 1, 2};
    QTest::newRow("every http:// is removed from the label")
        << "http://http://10.0.0.5:80" << QList<int> {0, 1, 2};
    QTest::newRow("other port") << "10.0.0.5:81" << QList<int> {3};
    QTest::newRow("case-sensitive") << "Broker:80" << QList<int> {};
    // Profile 4 would print as this label, yet nothing matches it.
    QTest::newRow("server containing ':' matches nothing") << "host:8080:80" << QList<int> {};
    QTest::newRow("upper-case scheme is not removed") << "HTTP://10.0.0.5:80" << QList<int> {};
    QTest::newRow("port must match whole") << "10.0.0.5:8" << QList<int> {};
    // A default ServerInfo has an empty server and port, so its label is ':' alone.
    QTest::newRow("empty profile has the label ':'") << ":" << QList<int> {6};
    QTest::newRow("no ':'") << "10.0.0.5" << QList<int> {};
    QTest::newRow("https:// stays with the host") << "https://10.0.0.5:443" << QList<int> {7};
    QTest::newRow("https:// profile is not the plain one") << "10.0.0.5:443" << QList<int> {};
}

void TestServerStore::findProfiles()
{
    QFETCH(QString, label);
    QFETCH(QList<int>, matches);

    const QList<ServerInfo> list {
        profile(QStringLiteral("10.0.0.5"), QStringLiteral("80"), QStringLiteral("first")),
        profile(QStringLiteral("http://10.0.0.5"), QStringLiteral("80"), QStringLiteral("second")),
        profile(QStringLiteral("10.0.0.5"), QStringLiteral("80"), QStringLiteral("third")),
        profile(QStringLiteral("10.0.0.5"), QStringLiteral("81")),
        profile(QStringLiteral("host:8080"), QStringLiteral("80")),
        profile(QStringLiteral("host"), QStringLiteral("8080")),
        ServerInfo(),
        profile(QStringLiteral("https://10.0.0.5"), QStringLiteral("443")),
    };
    // The leading :: reaches the free function, which the slot of the same name hides.
    QCOMPARE(::findProfiles(list, label), matches);
}

void TestServerStore::failedSaveKeepsTheOldStore_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<StoreSaveError>("reason");
    // Each obstacle gives its own error value.
    QTest::newRow("read-only store file") << "read-only" << StoreSaveError::FileReadOnly;
    QTest::newRow("a folder at the store path") << "folder" << StoreSaveError::WriteFailed;
    QTest::newRow("no store folder") << "missing folder" << StoreSaveError::FolderNotWritable;
}

void TestServerStore::failedSaveKeepsTheOldStore()
{
    QFETCH(QString, obstacle);
    QFETCH(StoreSaveError, reason);

    // These obstacles stop root as well, which the test suite may run as.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Serverset.conf"));
    const QByteArray old = "[Server0]\nServer=old\n\n[ServerCount]\nCount=1\n";
    if (obstacle == QLatin1String("read-only")) {
        QVERIFY(writeFile(path, old));
        // The store file exists but only its owner can read it, and no one can write it.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
    } else if (obstacle == QLatin1String("folder")) {
        // A directory sits at the store path. The file inside it lets the test check that the
        // directory is left untouched.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Serverset.conf")));
        QVERIFY(writeFile(path + QStringLiteral("/inside"), old));
    } else {
        // The parent folder is never created.
        path = dir.filePath(QStringLiteral("gone/Serverset.conf"));
    }
    // The listing includes hidden entries, so a leftover temporary file from the failed save would
    // show up.
    const QStringList before
        = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    // Starts as None, so only the failing save can set the expected reason.
    StoreSaveError error = StoreSaveError::None;
    QVERIFY(!saveServerStore({profile(QStringLiteral("new"), QStringLiteral("80"))}, &error, path));
    QCOMPARE(error, reason);

    // Nothing of the attempt is left behind, and the old content is as it was.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    if (obstacle == QLatin1String("read-only"))
        QCOMPARE(readFile(path), old);
    else if (obstacle == QLatin1String("folder"))
        QCOMPARE(readFile(path + QStringLiteral("/inside")), old);
    else
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("gone"))));
}

void TestServerStore::storeIsOwnerOnly_data()
{
    QTest::addColumn<bool>("readableByAll");
    QTest::newRow("new store") << false;
    QTest::newRow("store that was readable by all") << true;
}

void TestServerStore::storeIsOwnerOnly()
{
    QFETCH(bool, readableByAll);

    QFile::remove(storePath());
    if (readableByAll) {
        // The file starts out readable by group and others and writable by others.
        QVERIFY(writeFile(storePath(), "[ServerCount]\nCount=0\n"));
        QVERIFY(QFile::setPermissions(storePath(),
            ownerReadWrite | QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther));
    }
    // Whatever the process umask lets through.
    const mode_t previousMask = umask(0);
    const bool saved = saveServerStore({profile(QStringLiteral("h"), QStringLiteral("1"), QStringLiteral("u"),
                                           QStringLiteral("secret"), QStringLiteral("yes"))},
        nullptr, storePath());
    // Restored before any QVERIFY, since a failed check returns early and would leave the umask at
    // zero for later tests.
    umask(previousMask);
    QVERIFY(saved);
    // The save leaves exactly owner read and write, even when the old file allowed more.
    QCOMPARE(QFileInfo(storePath()).permissions(), ownerReadWrite);
}

void TestServerStore::plantedLinkIsReplaced_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("link to another file") << true;
    QTest::newRow("dangling link") << false;
}

void TestServerStore::plantedLinkIsReplaced()
{
    QFETCH(bool, targetExists);

    // The link target lies in a separate folder, outside the store's folder.
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("victim"));
    if (targetExists)
        QVERIFY(writeFile(target, "not yours\n"));
    QFile::remove(storePath());
    // The store path is now a symbolic link pointing at the target.
    QVERIFY(QFile::link(target, storePath()));

    const ServerInfo info = profile(QStringLiteral("h"), QStringLiteral("1"), QStringLiteral("u"),
        QStringLiteral("secret"), QStringLiteral("yes"));
    QVERIFY(saveServerStore({info}, nullptr, storePath()));

    const QFileInfo store(storePath());
    // The save must leave a regular file at the store path, not write through the link.
    QVERIFY(!store.isSymLink());
    QVERIFY(store.isFile());
    QCOMPARE(store.permissions(), ownerReadWrite);
    QCOMPARE(loadServerStore(storePath()), QList<ServerInfo> {info});
    // An existing target keeps its content, and a missing target is not created.
    if (targetExists)
        QCOMPARE(readFile(target), QByteArray("not yours\n"));
    else
        QVERIFY(!QFileInfo::exists(target));
}

void TestServerStore::hugeCountLoadsNothing()
{
    // The Count of a damaged store once made start-up allocate gigabytes before reading anything.
    const QByteArray damaged = "[ServerCount]\nCount=2147483647\n";
    // The size matches the row of the same name in loadEdgeFiles.
    QCOMPARE(damaged.size(), 31);
    QVERIFY(writeFile(storePath(), damaged));
    QVERIFY(loadServerStore(storePath()).isEmpty());
}

void TestServerStore::startProfile_data()
{
    // Each profile is written as a few letters: a logs in by itself, c has saved credentials,
    // l was used last.
    QTest::addColumn<QStringList>("profiles");
    QTest::addColumn<int>("start");
    // An empty list gives -1.
    QTest::newRow("none") << QStringList {} << -1;
    QTest::newRow("plain profiles start on the first") << QStringList {"c", "c"} << 0;
    QTest::newRow("last used") << QStringList {"c", "c", "cl"} << 2;
    QTest::newRow("last used that logs in by itself") << QStringList {"ac", "acl"} << 1;
    // The first profile that logs in by itself is chosen over the one used last.
    QTest::newRow("one that logs in by itself wins over the last used")
        << QStringList {"cl", "c", "ac", "ac"} << 2;
    // A profile marked 'a' with no saved credentials does not log in by itself, so the last used
    // profile wins.
    QTest::newRow("automatic without credentials does not count") << QStringList {"a", "cl"} << 1;
}

void TestServerStore::startProfile()
{
    QFETCH(QStringList, profiles);
    QFETCH(int, start);
    QList<ServerInfo> list;
    for (const QString &letters : profiles) {
        // The port is the profile's index, so no two profiles in a row are equal.
        ServerInfo info = letters.contains(QLatin1Char('c'))
            ? profile(QStringLiteral("h"), QString::number(list.size()), QStringLiteral("u"),
                QStringLiteral("p"), QStringLiteral("yes"))
            : profile(QStringLiteral("h"), QString::number(list.size()));
        info.autoLogin = letters.contains(QLatin1Char('a'));
        info.lastUsed = letters.contains(QLatin1Char('l'));
        list.append(info);
    }
    QCOMPARE(startProfileIndex(list), start);
    // In the none row start is -1: list.value(-1) gives a default ServerInfo and
    // profiles.value(-1) an empty string, so both sides are false.
    QCOMPARE(logsInByItself(list.value(start)), profiles.value(start).contains(QStringLiteral("ac")));

    // Marking index 0 must clear every other lastUsed flag; an empty list leaves the loop below
    // with nothing to check.
    markLastUsed(list, 0);
    for (int i = 0; i < list.size(); ++i)
        QCOMPARE(list.at(i).lastUsed, i == 0);
}

// Runs with no application object, since these tests need no event loop.
QTEST_APPLESS_MAIN(TestServerStore)

#include "tst_serverstore.moc"
