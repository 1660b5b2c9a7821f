// Reading the broker's application-list file: folders, entries, their order and their fields.

#include "broker/applist.h"
#include "broker/iconfile.h"
#include "broker/replyfile.h"
#include "platform/cachefile.h"
#include "testenv.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Turns a UTF-8 literal into the GBK bytes the list file carries, so each test can compare the
// parsed name with the same literal.
QByteArray gbk(const char *utf8)
{
    return QTextCodec::codecForName("GBK")->fromUnicode(QString::fromUtf8(utf8));
}

// Reduces entries to their group names, so one QCOMPARE checks both which entries were read and
// their order.
QStringList groupsOf(const QList<AppListEntry> &entries)
{
    QStringList groups;
    for (const AppListEntry &entry : entries)
        groups.append(entry.group);
    return groups;
}

// The same reduction for folders.
QStringList groupsOf(const QList<AppListFolderGroup> &folders)
{
    QStringList groups;
    for (const AppListFolderGroup &folder : folders)
        groups.append(folder.group);
    return groups;
}

} // namespace

// Each test writes its list file into the shared temporary folder and reads it back through the
// client's reader, mostly in data-driven rows.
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
    void literalValues_data();
    void literalValues();
    void cacheFileWrites_data();
    void cacheFileWrites();
    void iconFiles_data();
    void iconFiles();

private:
    QString writeList(const QByteArray &content);

    // One folder for the whole test object. File names carry the data tag so that rows do not
    // overwrite each other.
    QTemporaryDir folder;
};

QString TestAppList::writeList(const QByteArray &content)
{
    // The file is named after the row, for example "test2-empty file.ini". Truncate makes a
    // rewrite with the same tag replace the old content.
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

    // Shared group tail: Office names OfficeApps, which has one entry, and Tools names ToolsApps,
    // which has two.
    const QByteArray folderGroups = "[Office]\napplist=OfficeApps\n[Tools]\napplist=ToolsApps\n"
                                    "[OfficeApps]\nAPP0=Writer\n[ToolsApps]\nAPP0=Browser\nAPP1=Paint\n";
    // Folder entries come in DIRn order and then in APPn order within each app list: Writer, then
    // Browser and Paint.
    QTest::newRow("two folders, three entries")
        << QByteArray("[DirList]\nDIR0=Office\nDIR1=Tools\n" + folderGroups
               + "[AppList_NULL]\nAPP0=Desk1\nAPP1=Design\nAPP2=Testing\n")
        << QStringList {"Office", "Tools"} << QStringList {"Writer", "Browser", "Paint"}
        << QStringList {"Desk1", "Design", "Testing"};
    // DIR_Null adds no folder, but the top-level AppList_NULL entries are still read.
    QTest::newRow("DIR_Null alone") << QByteArray("[DirList]\nDIR0=DIR_Null\n[AppList_NULL]\nAPP0=Desk1\n")
                                    << QStringList() << QStringList() << QStringList {"Desk1"};
    QTest::newRow("DIR_Null before a folder")
        << QByteArray("[DirList]\nDIR0=DIR_Null\nDIR1=Tools\n" + folderGroups) << QStringList {"Tools"}
        << QStringList {"Browser", "Paint"} << QStringList();
    // Numbering stops at the first missing index, so DIR2 is never read and Tools with its entries
    // is absent.
    QTest::newRow("gap in DIRn") << QByteArray("[DirList]\nDIR0=Office\nDIR2=Tools\n" + folderGroups)
                                 << QStringList {"Office"} << QStringList {"Writer"} << QStringList();
    // An empty DIR1 ends the numbering the same way a missing one does.
    QTest::newRow("empty DIRn ends the folders")
        << QByteArray("[DirList]\nDIR0=Office\nDIR1=\nDIR2=Tools\n" + folderGroups) << QStringList {"Office"}
        << QStringList {"Writer"} << QStringList();
    // APP2 lies past the gap at APP1, so Testing is not listed.
    QTest::newRow("gap in APPn") << QByteArray("[AppList_NULL]\nAPP0=Desk1\nAPP2=Testing\n") << QStringList()
                                 << QStringList() << QStringList {"Desk1"};
    // A folder without an applist key must not pick up keys outside every group.
    QTest::newRow("folder without applist")
        << QByteArray("APP0=Stray\n[DirList]\nDIR0=Office\n[Office]\nid=F1\n") << QStringList {"Office"}
        << QStringList() << QStringList();
    // An empty file yields three empty lists rather than an error.
    QTest::newRow("empty file") << QByteArray() << QStringList() << QStringList() << QStringList();
    // A thousand DIRn naming one folder would otherwise expand to a million rows.
    QTest::newRow("one folder named by every DIRn")
        << QByteArray("[DirList]\nDIR0=Office\nDIR1=Office\nDIR2=Tools\nDIR3=Office\n" + folderGroups)
        << QStringList {"Office", "Tools"} << QStringList {"Writer", "Browser", "Paint"} << QStringList();
    // Folder entries follow the app-list groups, not the folders. Office and Copy both name
    // OfficeApps, so Writer appears once.
    QTest::newRow("two folders, one app-list group")
        << QByteArray("[DirList]\nDIR0=Office\nDIR1=Copy\n[Copy]\napplist=OfficeApps\n" + folderGroups)
        << QStringList {"Office", "Copy"} << QStringList {"Writer"} << QStringList();
    // Brokers that write a byte-order mark still have their first group read.
    QTest::newRow("byte-order mark") << QByteArray(
        "\xef\xbb\xbf[DirList]\nDIR0=Office\n" + folderGroups + "[AppList_NULL]\nAPP0=Desk1\n")
                                     << QStringList {"Office"} << QStringList {"Writer"}
                                     << QStringList {"Desk1"};
}

void TestAppList::listShape()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, folders);
    QFETCH(QStringList, folderEntries);
    QFETCH(QStringList, topLevel);

    // The reader returns folders, folder entries and top-level entries as separate lists, and each
    // is checked on its own.
    const AppListFile list = readAppListFile(writeList(content));
    QCOMPARE(groupsOf(list.folders), folders);
    QCOMPARE(groupsOf(list.folderEntries), folderEntries);
    QCOMPARE(groupsOf(list.topLevel), topLevel);
}

void TestAppList::entryFields()
{
    // Names are written as GBK bytes and must come back as the same text. Icon hex is kept as
    // written, upper or lower case.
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
    QCOMPARE(desk.iconHex, QByteArray("89504e47"));
    QCOMPARE(desk.iconName, QStringLiteral("desk1.png"));
    QCOMPARE(desk.name, QStringLiteral("财务桌面"));
    QCOMPARE(desk.appId, QStringLiteral("VM-1001"));
    // The power state is kept as the text of the key, not converted to a number.
    QCOMPARE(desk.powerState, QStringLiteral("2"));
    QCOMPARE(desk.serverId, QStringLiteral("SRV-A"));

    // An entry group without keys is still an entry, with empty fields.
    const AppListEntry &bare = list.topLevel.at(1);
    QCOMPARE(bare.group, QStringLiteral("Bare"));
    // A group named in APPn but missing from the file still gives an entry whose group is set and
    // whose other fields are empty.
    QVERIFY(
        bare.appId.isEmpty() && bare.name.isEmpty() && bare.iconName.isEmpty() && bare.powerState.isEmpty());
}

// Names arrive as raw GBK bytes: whatever they hold is the name, not an escape, a list or a comment.
void TestAppList::displayNames_data()
{
    // Each name is stored twice, once in a line ending in LF and once in a line ending in CRLF.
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
    // In Desk2 the CR must be stripped without eating bytes of the name, and the app_id that
    // follows shows the name line ended where expected.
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
    // Because 7 and 256 share no factor, char(i * 7) runs through all 256 byte values. Its 15000
    // bytes give 30000 hex digits, three times the cut-off named above.
    QByteArray icon;
    for (int i = 0; i < 15000; ++i)
        icon.append(char(i * 7));
    const QByteArray hex = icon.toHex();
    const AppListFile list
        = readAppListFile(writeList("[AppList_NULL]\nAPP0=Big\n[Big]\nico=" + hex + "\nico_name=big.png\n"));
    QCOMPARE(list.topLevel.size(), 1);
    // The length is checked first, so a truncation shows as a size difference before the decoded
    // bytes are compared.
    QCOMPARE(list.topLevel.at(0).iconHex.size(), hex.size());
    QByteArray decoded;
    QVERIFY(decodeIconHex(list.topLevel.at(0).iconHex, &decoded));
    QCOMPARE(decoded, icon);
}

void TestAppList::folderEntriesOfOneGroup()
{
    // Only OfficeApps is read, so Browser from ToolsApps is left out. Writer has no group of its
    // own yet is still listed.
    const QString path = writeList("[OfficeApps]\nAPP0=Writer\nAPP1=Sheets\n[ToolsApps]\nAPP0=Browser\n"
                                   "[Sheets]\napp_id=APP1102\nname="
        + gbk("电子表格") + "\n");
    const QList<AppListEntry> entries = readFolderEntries(path, QStringLiteral("OfficeApps"));
    QCOMPARE(groupsOf(entries), (QStringList {"Writer", "Sheets"}));
    QCOMPARE(entries.at(1).appId, QStringLiteral("APP1102"));
    QCOMPARE(entries.at(1).name, QStringLiteral("电子表格"));
    // An empty group name gives no entries.
    QVERIFY(readFolderEntries(path, QString()).isEmpty());
}

void TestAppList::iconHex_data()
{
    QTest::addColumn<QByteArray>("hex");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("lower case") << QByteArray("89504e47") << true << QByteArray("\x89PNG");
    QTest::newRow("upper case") << QByteArray("0D0A1A0A") << true << QByteArray("\r\n\x1a\n");
    QTest::newRow("not hexadecimal") << QByteArray("89zz") << false << QByteArray();
    QTest::newRow("empty") << QByteArray("") << false << QByteArray();
    // The lone last digit is the high half of a last byte, as strtodec reads it.
    QTest::newRow("odd length") << QByteArray("89504e4") << true << QByteArray("\x89PN\x40");
    QTest::newRow("odd length, bad last digit") << QByteArray("89504eg") << false << QByteArray();
    // The explicit size of 6 keeps the NUL and the three digits after it in the array. The decoder
    // must reject the NUL rather than stop there.
    QTest::newRow("NUL inside") << QByteArray("89\0"
                                              "04e",
        6) << false << QByteArray();
}

void TestAppList::iconHex()
{
    QFETCH(QByteArray, hex);
    QFETCH(bool, valid);
    QFETCH(QByteArray, bytes);

    QByteArray decoded;
    // The bytes are compared only for valid rows; these rows set no expectation for what a failed
    // decode leaves behind.
    QCOMPARE(decodeIconHex(hex, &decoded), valid);
    if (valid)
        QCOMPARE(decoded, bytes);
}

void TestAppList::literalValues_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("group");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");

    QTest::newRow("plain") << QByteArray("[G]\nk=v\n") << QByteArray("G") << QByteArray("k")
                           << QByteArray("v");
    QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbf[G]\nk=v\n") << QByteArray("G")
                                     << QByteArray("k") << QByteArray("v");
    // Only the outer pair of quotes goes, so the value ""a b"" becomes "a b" with its quotes.
    QTest::newRow("one pair of quotes removed")
        << QByteArray("[G]\nk=\"\"a b\"\"\n") << QByteArray("G") << QByteArray("k") << QByteArray("\"a b\"");
    // An unclosed quote does not swallow the next line, so j is still read as b.
    QTest::newRow("lone quote kept") << QByteArray("[G]\nk=\"a\nj=b\n") << QByteArray("G") << QByteArray("j")
                                     << QByteArray("b");
    // Blanks around the equals sign, the trailing blank and the CR are trimmed. Backslash-n stays
    // two characters, and the comma and semicolon stay text.
    QTest::newRow("escape, comma, semicolon are text")
        << QByteArray("[G]\nk = a\\n,b;c \r\n") << QByteArray("G") << QByteArray("k")
        << QByteArray("a\\n,b;c");
    // A reopened group adds to the earlier one, and the last assignment, 3, wins over 1.
    QTest::newRow("later value wins") << QByteArray("[G]\nk=1\n[H]\nk=2\n[G]\nk=3\n") << QByteArray("G")
                                      << QByteArray("k") << QByteArray("3");
    // Lines starting with a semicolon or a hash are comments, so k has no value.
    QTest::newRow("comment line") << QByteArray("[G]\n;k=1\n#k=2\n") << QByteArray("G") << QByteArray("k")
                                  << QByteArray();
    // Keys before the first group cannot be reached even with an empty group name.
    QTest::newRow("key before every group")
        << QByteArray("k=1\n[G]\n") << QByteArray("") << QByteArray("k") << QByteArray();
    // A group whose name is only a blank is not found under the empty name either.
    QTest::newRow("nameless group") << QByteArray("[ ]\nk=1\n") << QByteArray("") << QByteArray("k")
                                    << QByteArray();
    QTest::newRow("group names are case-sensitive")
        << QByteArray("[g]\nk=1\n") << QByteArray("G") << QByteArray("k") << QByteArray();
    // The last line is read even without a line end.
    QTest::newRow("no line end") << QByteArray("[G]\nk=v") << QByteArray("G") << QByteArray("k")
                                 << QByteArray("v");
}

void TestAppList::literalValues()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, group);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);

    // Every expected value is ASCII, so the text form must equal its Latin-1 reading.
    const IniReply reply(content);
    QCOMPARE(reply.value(group, key), value);
    QCOMPARE(reply.text(group, key), QString::fromLatin1(value));
}

void TestAppList::cacheFileWrites_data()
{
    // Each tag tells the setup below what to place at the path before writeCacheFile runs.
    QTest::addColumn<QString>("existing"); // what stands at the path before
    QTest::addColumn<int>("result");

    QTest::newRow("nothing") << "" << int(CacheFileResult::Written);
    // Identical bytes with mode 0600 need no write.
    QTest::newRow("same bytes") << "same" << int(CacheFileResult::Unchanged);
    // "ICON BYTES" has the same 10 bytes of length as "icon bytes", so the writer must compare
    // contents, not only sizes.
    QTest::newRow("other bytes, same size") << "other" << int(CacheFileResult::Written);
    // The existing file holds data twice, 20 bytes, and must end up cut to the 10 new bytes.
    QTest::newRow("longer file") << "longer" << int(CacheFileResult::Written);
    // Same bytes with mode 0644 count as Unchanged, yet the mode check further down still expects
    // 0600, so the permissions are tightened without a write.
    QTest::newRow("open to others") << "same, mode 0644" << int(CacheFileResult::Unchanged);
    // A symbolic link to target must be replaced, not written through; the target check after the
    // call shows this.
    QTest::newRow("symbolic link") << "link" << int(CacheFileResult::Written);
    // A hard link shares target's inode. A link count of 1 afterwards shows the path got a file of
    // its own.
    QTest::newRow("hard link") << "hard link" << int(CacheFileResult::Written);
    // A FIFO at the path must make the write fail rather than block.
    QTest::newRow("fifo") << "fifo" << int(CacheFileResult::Failed);
}

// Icon files are written in place, owner-only, never through a link, and only when they change.
void TestAppList::cacheFileWrites()
{
    QFETCH(QString, existing);
    QFETCH(int, result);

    const QByteArray data = "icon bytes";
    const QString path = folder.filePath(QStringLiteral("cache-%1.png").arg(QTest::currentDataTag()));
    const QString target = folder.filePath(QStringLiteral("target-%1").arg(QTest::currentDataTag()));
    // Every row checks that this file still holds "must stay", so a write that follows a link
    // shows up here.
    const QByteArray outside = "must stay";
    QFile targetFile(target);
    QVERIFY(targetFile.open(QIODevice::WriteOnly));
    targetFile.write(outside);
    targetFile.close();
    const QByteArray name = QFile::encodeName(path);
    if (existing.startsWith(QLatin1String("same")) || existing == QLatin1String("other")
        || existing == QLatin1String("longer")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(existing.startsWith(QLatin1String("same")) ? data
                : existing == QLatin1String("other")          ? QByteArray("ICON BYTES")
                                                              : data + data);
        file.close();
        // 0644 only for the "same, mode 0644" row; every other prepared file starts owner-only.
        QVERIFY(::chmod(name.constData(), existing.endsWith(QLatin1String("0644")) ? 0644 : 0600) == 0);
    } else if (existing == QLatin1String("link")) {
        QVERIFY(QFile::link(target, path));
    } else if (existing == QLatin1String("hard link")) {
        QVERIFY(::link(QFile::encodeName(target).constData(), name.constData()) == 0);
    } else if (existing == QLatin1String("fifo")) {
        QVERIFY(::mkfifo(name.constData(), 0600) == 0);
    }

    QCOMPARE(int(writeCacheFile(path, data)), result);
    QCOMPARE(readFile(target), outside);
    // A failed row stops here; reading the FIFO at the path would block.
    if (result == int(CacheFileResult::Failed))
        return;
    QCOMPARE(readFile(path), data);
    struct stat info;
    // lstat, not stat, so a link left at the path is seen as a link and fails S_ISREG.
    QVERIFY(::lstat(name.constData(), &info) == 0);
    QVERIFY(S_ISREG(info.st_mode));
    QCOMPARE(int(info.st_mode & 0777), 0600);
    QCOMPARE(int(info.st_nlink), 1);
}

void TestAppList::iconFiles_data()
{
    QTest::addColumn<QByteArray>("icon");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QSize>("shown"); // invalid: no icon, no file
    QTest::addColumn<bool>("asSent"); // the file holds the very bytes that came

    const auto encoded = [](const QImage &image, const char *format) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return buffer.data();
    };
    QImage small(32, 24, QImage::Format_RGB32);
    small.fill(Qt::darkCyan);
    // Single-colour one-bit images encode to little data, so these rows reach the dimension check
    // and not the data-size limit.
    QImage huge(12000, 12000, QImage::Format_Mono);
    huge.fill(0);
    QImage wide(1025, 1, QImage::Format_Mono);
    wide.fill(0);
    // 1024 by 1024 is accepted while 1025 wide is refused, which sets the largest side at 1024.
    QImage limit(1024, 1024, QImage::Format_Mono);
    limit.fill(0);
    const QByteArray png = encoded(small, "PNG");

    QTest::newRow("PNG as .png") << png << "a.png" << QSize(32, 24) << true;
    QTest::newRow("PNG as .PNG") << png << "b.PNG" << QSize(32, 24) << true;
    // A BMP is shown but stored re-encoded, so the file is not the bytes that came; the PNG read
    // further down confirms the stored format.
    QTest::newRow("BMP as .png") << encoded(small, "BMP") << "c.png" << QSize(32, 24) << false;
    QTest::newRow("largest size") << encoded(limit, "PNG") << "d.png" << QSize(1024, 1024) << true;
    QTest::newRow("12000 x 12000") << encoded(huge, "PNG") << "e.png" << QSize() << false;
    QTest::newRow("1025 wide") << encoded(wide, "PNG") << "f.png" << QSize() << false;
    // Over 1 MiB of data is refused before it is decoded, whatever it holds.
    QTest::newRow("over 1 MiB") << QByteArray(png + QByteArray(1024 * 1024, '\0')) << "g.png" << QSize()
                                << false;
    QTest::newRow("not an image") << QByteArray("not an image") << "h.png" << QSize() << false;
    // A suffix with no image format means nothing is written.
    QTest::newRow("no image format") << png << "i.conf" << QSize() << false;
}

void TestAppList::iconFiles()
{
    QFETCH(QByteArray, icon);
    QFETCH(QString, fileName);
    QFETCH(QSize, shown);
    QFETCH(bool, asSent);

    const QString path = folder.filePath(fileName);
    // The icon goes in as hex, the same form a list entry carries, so the decode step is part of
    // each row.
    const QImage image = saveIconFile(icon.toHex(), path);
    // A refused icon yields a null image, whose size is 0 by 0.
    QCOMPARE(image.size(), shown.isValid() ? shown : QSize(0, 0));
    QCOMPARE(QFile::exists(path), shown.isValid());
    if (!shown.isValid())
        return;
    // The file is read as PNG whatever its suffix, so the .PNG and BMP rows must also leave PNG
    // data on disk.
    QCOMPARE(QImage(path, "PNG").size(), shown);
    // asSent separates a file stored byte for byte from one re-encoded on the way.
    QCOMPARE(readFile(path) == icon, asSent);
}

QTEST_GUILESS_MAIN(TestAppList)
#include "tst_applist.moc"
