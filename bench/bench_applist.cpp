// Reading a large application list: 40 folders and 1000 entries, each with a 4 KiB icon.
#include "broker/applist.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class BenchAppList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QByteArray text = "[DirList]\n";
        for (int d = 0; d < 40; ++d)
            text += "DIR" + QByteArray::number(d) + "=Folder" + QByteArray::number(d) + "\n";
        for (int d = 0; d < 40; ++d) {
            text += "[Folder" + QByteArray::number(d) + "]\napplist=Apps" + QByteArray::number(d) + "\nid=F"
                + QByteArray::number(d) + "\nname=\xb0\xec\xb9\xab\n";
            text += "[Apps" + QByteArray::number(d) + "]\n";
            for (int e = 0; e < 20; ++e)
                text += "APP" + QByteArray::number(e) + "=E" + QByteArray::number(d * 20 + e) + "\n";
        }
        text += "[AppList_NULL]\n";
        for (int e = 0; e < 200; ++e)
            text += "APP" + QByteArray::number(e) + "=E" + QByteArray::number(800 + e) + "\n";
        const QByteArray icon = QByteArray(4096, '\x7f').toHex();
        for (int e = 0; e < 1000; ++e) {
            text += "[E" + QByteArray::number(e) + "]\nico=" + icon + "\nico_name=e" + QByteArray::number(e)
                + ".png\nname=\xb2\xe2\xca\xd4\napp_id=VM-" + QByteArray::number(e)
                + "\ndesktop_power_statue=2\nServerId=S1\n";
        }
        QFile file(folder.filePath(QStringLiteral("test2.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    void readWholeList()
    {
        AppListFile list;
        QBENCHMARK
        {
            list = readAppListFile(folder.filePath(QStringLiteral("test2.ini")));
        }
        QCOMPARE(list.topLevel.size(), 200);
    }

private:
    QTemporaryDir folder;
};

QTEST_APPLESS_MAIN(BenchAppList)
#include "bench_applist.moc"
