// Reading the broker's application-list file: folders, entries, their order and their fields.

#include "broker/applist.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

namespace {

QByteArray gbk(const char *utf8)
{
    return QTextCodec::codecForName("GBK")->fromUnicode(QString::fromUtf8(utf8));
}

QStringList groupsOf(const QList<AppListEntry> &entries)
{
    QStringList groups;
    for (const AppListEntry &entry : entries)
        groups.append(entry.group);
    return groups;
}

QStringList groupsOf(const QList<AppListFolderGroup> &folders)
{
    QStringList groups;
    for (const AppListFolderGroup &folder : folders)
        groups.append(folder.group);
    return groups;
}

} // namespace

class TestAppList : public QObject
{
    Q_OBJECT

private slots:
    void listShape_data();
    void listShape();
    void entryFields();
    void displayNames_data();
    void displayNames();
    void longIconReadWhole();
    void folderEntriesOfOneGroup();
    void iconHex_data();
    void iconHex();

private:
    QString writeList(const QByteArray &content);

    QTemporaryDir folder;
};

QString TestAppList::writeList(const QByteArray &content)
{
    const QString path = folder.filePath(QStringLiteral("test2-%1.ini").arg(QTest::currentDataTag()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestAppList::listShape_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("folderEntries");
    QTest::addColumn<QStringList>("topLevel");

    const QByteArray folderGroups = "[Office]\napplist=OfficeApps\n[Tools]\napplist=ToolsApps\n"
                                    "[OfficeApps]\nAPP0=Writer\n[ToolsApps]\nAPP0=Browser\nAPP1=Paint\n";
    QTest::newRow("two folders, three entries")
        << QByteArray("[DirList]\nDIR0=Office\nDIR1=Tools\n" + folderGroups
               + "[AppList_NULL]\nAPP0=Desk1\nAPP1=Design\nAPP2=Testing\n")
        << QStringList {"Office", "Tools"} << QStringList {"Writer", "Browser", "Paint"}
        << QStringList {"Desk1", "Design", "Testing"};
    QTest::newRow("DIR_Null alone") << QByteArray("[DirList]\nDIR0=DIR_Null\n[AppList_NULL]\nAPP0=Desk1\n")
                                    << QStringList() << QStringList() << QStringList {"Desk1"};
    QTest::newRow("DIR_Null before a folder")
        << QByteArray("[DirList]\nDIR0=DIR_Null\nDIR1=Tools\n" + folderGroups) << QStringList {"Tools"}
        << QStringList {"Browser", "Paint"} << QStringList();
    QTest::newRow("gap in DIRn") << QByteArray("[DirList]\nDIR0=Office\nDIR2=Tools\n" + folderGroups)
                                 << QStringList {"Office"} << QStringList {"Writer"} << QStringList();
    QTest::newRow("empty DIRn ends the folders")
        << QByteArray("[DirList]\nDIR0=Office\nDIR1=\nDIR2=Tools\n" + folderGroups) << QStringList {"Office"}
        << QStringList {"Writer"} << QStringList();
    QTest::newRow("gap in APPn") << QByteArray("[AppList_NULL]\nAPP0=Desk1\nAPP2=Testing\n") << QStringList()
                                 << QStringList() << QStringList {"Desk1"};
    // A folder without an applist key must not pick up keys outside every group.
    QTest::newRow("folder without applist")
        << QByteArray("APP0=Stray\n[DirList]\nDIR0=Office\n[Office]\nid=F1\n") << QStringList {"Office"}
        << QStringList() << QStringList();
    QTest::newRow("empty file") << QByteArray() << QStringList() << QStringList() << QStringList();
}

void TestAppList::listShape()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, folders);
    QFETCH(QStringList, folderEntries);
    QFETCH(QStringList, topLevel);

    const AppListFile list = readAppListFile(writeList(content));
    QCOMPARE(groupsOf(list.folders), folders);
    QCOMPARE(groupsOf(list.folderEntries), folderEntries);
    QCOMPARE(groupsOf(list.topLevel), topLevel);
}

void TestAppList::entryFields()
{
    const QString path = writeList("[DirList]\nDIR0=Office\n"
                                   "[Office]\napplist=OfficeApps\nid=F001\nname="
        + gbk("办公软件")
        + "\n"
          "[OfficeApps]\nAPP0=Writer\n"
          "[Writer]\nico=89504E47\nico_name=writer.png\nname="
        + gbk("文字处理")
        + "\n"
          "app_id=APP1101\n"
          "[AppList_NULL]\nAPP0=Desk1\nAPP1=Bare\n"
          "[Desk1]\nico=89504e47\nico_name=desk1.png\nname="
        + gbk("财务桌面")
        + "\n"
          "app_id=VM-1001\ndesktop_power_statue=2\nServerId=SRV-A\n");
    const AppListFile list = readAppListFile(path);

    QCOMPARE(list.folders.size(), 1);
    const AppListFolderGroup &office = list.folders.at(0);
    QCOMPARE(office.appListGroup, QStringLiteral("OfficeApps"));
    QCOMPARE(office.id, QStringLiteral("F001"));
    QCOMPARE(office.name, QStringLiteral("办公软件"));

    QCOMPARE(list.folderEntries.size(), 1);
    QCOMPARE(list.folderEntries.at(0).name, QStringLiteral("文字处理"));
    QCOMPARE(list.folderEntries.at(0).appId, QStringLiteral("APP1101"));

    QCOMPARE(list.topLevel.size(), 2);
    const AppListEntry &desk = list.topLevel.at(0);
    QCOMPARE(desk.iconHex, QStringLiteral("89504e47"));
    QCOMPARE(desk.iconName, QStringLiteral("desk1.png"));
    QCOMPARE(desk.name, QStringLiteral("财务桌面"));
    QCOMPARE(desk.appId, QStringLiteral("VM-1001"));
    QCOMPARE(desk.powerState, QStringLiteral("2"));
    QCOMPARE(desk.serverId, QStringLiteral("SRV-A"));

    // An entry group without keys is still an entry, with empty fields.
    const AppListEntry &bare = list.topLevel.at(1);
    QCOMPARE(bare.group, QStringLiteral("Bare"));
    QVERIFY(
        bare.appId.isEmpty() && bare.name.isEmpty() && bare.iconName.isEmpty() && bare.powerState.isEmpty());
}

// Names arrive as raw GBK bytes: whatever they hold is the name, not an escape, a list or a comment.
void TestAppList::displayNames_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("plain") << QStringLiteral("运维工作站");
    QTest::newRow("comma and blank") << QStringLiteral("财务, 桌面");
    QTest::newRow("semicolon") << QStringLiteral("测试;桌面");
    QTest::newRow("quotes") << QStringLiteral("\"设计\" 工作站");
    // The second byte of these characters in GBK is a backslash, also at the end of the line.
    QTest::newRow("backslash trail bytes") << QStringLiteral("嘰嘰喳喳 乗");
}

void TestAppList::displayNames()
{
    QFETCH(QString, name);

    const QByteArray bytes = QTextCodec::codecForName("GBK")->fromUnicode(name);
    const AppListFile list
        = readAppListFile(writeList("[AppList_NULL]\nAPP0=Desk1\nAPP1=Desk2\n[Desk1]\nname=" + bytes
            + "\napp_id=VM-1001\n[Desk2]\nname=" + bytes + "\r\n" + "app_id=VM-1002\r\n"));
    QCOMPARE(list.topLevel.size(), 2);
    QCOMPARE(list.topLevel.at(0).name, name);
    QCOMPARE(list.topLevel.at(0).appId, QStringLiteral("VM-1001"));
    QCOMPARE(list.topLevel.at(1).name, name);
    QCOMPARE(list.topLevel.at(1).appId, QStringLiteral("VM-1002"));
}

// Icons of more than 5000 bytes arrive whole, not cut at 10000 digits.
void TestAppList::longIconReadWhole()
{
    QByteArray icon;
    for (int i = 0; i < 15000; ++i)
        icon.append(char(i * 7));
    const QByteArray hex = icon.toHex();
    const AppListFile list
        = readAppListFile(writeList("[AppList_NULL]\nAPP0=Big\n[Big]\nico=" + hex + "\nico_name=big.png\n"));
    QCOMPARE(list.topLevel.size(), 1);
    QCOMPARE(list.topLevel.at(0).iconHex.size(), hex.size());
    QByteArray decoded;
    QVERIFY(decodeIconHex(list.topLevel.at(0).iconHex, &decoded));
    QCOMPARE(decoded, icon);
}

void TestAppList::folderEntriesOfOneGroup()
{
    const QString path = writeList("[OfficeApps]\nAPP0=Writer\nAPP1=Sheets\n[ToolsApps]\nAPP0=Browser\n"
                                   "[Sheets]\napp_id=APP1102\nname="
        + gbk("电子表格") + "\n");
    const QList<AppListEntry> entries = readFolderEntries(path, QStringLiteral("OfficeApps"));
    QCOMPARE(groupsOf(entries), (QStringList {"Writer", "Sheets"}));
    QCOMPARE(entries.at(1).appId, QStringLiteral("APP1102"));
    QCOMPARE(entries.at(1).name, QStringLiteral("电子表格"));
    QVERIFY(readFolderEntries(path, QString()).isEmpty());
}

void TestAppList::iconHex_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("lower case") << "89504e47" << true << QByteArray("\x89PNG");
    QTest::newRow("upper case") << "0D0A1A0A" << true << QByteArray("\r\n\x1a\n");
    QTest::newRow("not hexadecimal") << "89zz" << false << QByteArray();
    QTest::newRow("empty") << "" << false << QByteArray();
}

void TestAppList::iconHex()
{
    QFETCH(QString, hex);
    QFETCH(bool, valid);
    QFETCH(QByteArray, bytes);

    QByteArray decoded;
    QCOMPARE(decodeIconHex(hex, &decoded), valid);
    if (valid)
        QCOMPARE(decoded, bytes);
}

QTEST_GUILESS_MAIN(TestAppList)
#include "tst_applist.moc"
