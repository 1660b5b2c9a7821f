/*
 * Builds the demo broker's in-memory catalogue from fixed tables of folders, desktops and
 * applications, and serves it as text. The constructor picks the desktop or application rows, then
 * draws a 32x32 icon for each entry and stores it as PNG hex. appList lays the entries out as INI
 * lines, with names in GBK, and renderIniLines turns them into text. setDesktopStatus changes an
 * entry's status, so each later appList shows the new value. demoTicket returns one fixed ticket
 * with plain values.
 */
#include "demodata.h"

#include "inilines.h"
#include "request.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextCodec>

#include <array>
#include <iterator>

namespace {

// group names the folder's own INI section, and listGroup names the section that lists its
// entries; name is UTF-8 here and turned into GBK in appList.
struct Folder
{
    const char *group;
    const char *listGroup;
    const char *id;
    const char *name;
};

const Folder folders[] = {
    {"Office", "OfficeApps", "F001", "办公软件"},
    {"Tools", "ToolsApps", "F002", "工具"},
};

// group, folder (empty: top level), app_id, name, ServerId, desktop_power_statue (empty: none)
using EntryRow = std::array<const char *, 6>;

// The folder column must equal a Folder::group ("Office", "Tools") to be listed there; empty puts
// the entry under AppList_NULL; "VM-1101" is addressed as desktop 1101.
const EntryRow desktopRows[] = {
    {"Finance", "Office", "VM-1101", "财务桌面", "SRV-D", "2"},
    {"Admin", "Office", "VM-1102", "行政桌面", "SRV-E", "5"},
    {"Ops", "Tools", "VM-1201", "运维工作站", "SRV-F", "3"},
    {"Desk1", "", "VM-1001", "办公桌面", "SRV-A", "1"},
    {"Design", "", "VM-1002", "设计工作站", "SRV-B", "2"},
    {"Testing", "", "VM-1003", "测试桌面", "SRV-C", "4"},
};

// Applications in folders carry a status and top-level ones none, so the client meets both.
const EntryRow applicationRows[] = {
    {"Writer", "Office", "APP1101", "文字处理", "SRV-A", "2"},
    {"Sheets", "Office", "APP1102", "电子表格", "SRV-A", "2"},
    {"Browser", "Tools", "APP1201", "浏览器", "SRV-B", "2"},
    {"Notepad", "", "APP1001", "记事本", "SRV-A", ""},
    {"Calculator", "", "APP1002", "计算器", "SRV-B", ""},
    {"Paint", "", "APP1003", "画图", "SRV-C", ""},
};

// A raw string, so the backslashes in the shell path stay as written and each line ends in a plain
// '\n'.
const char plainTicket[] = R"([result]
result=0
[Application]
App_id=17
App_type_mode=1
[Server]
Server_address=localhost:3389
Login_user=demo
Login_password=Demo#2026
Login_domain=VELMAR
VelShellPath=C:\Program Files\Velmar\velshell.exe
ServerIPType=2
[Farm]
SessionID=S-4711
SessionTTL=3600
)";

// A 32x32 picture, a screen for a desktop and a tile for an application, told apart by colour and
// by the mark inside it.
QImage drawIcon(int index, bool desktop)
{
    static const QColor palette[]
        = {QColor(0x5b, 0x8d, 0xb8), QColor(0x6f, 0xa2, 0x87), QColor(0xc9, 0xa6, 0x6b),
            QColor(0x9c, 0x89, 0xb8), QColor(0xd0, 0x8c, 0x7a), QColor(0x7f, 0xa7, 0xa3)};
    // The colour cycles every six entries, e.g. index 7 takes palette[1].
    const QColor colour = palette[index % std::size(palette)];

    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour.darker(140), 1.5));
    painter.setBrush(colour);
    if (desktop) {
        // The stand and base are drawn before the screen, so the screen's outline covers the top
        // of the stand.
        painter.drawRect(QRectF(14.5, 23, 3, 4));
        painter.drawRect(QRectF(10, 27, 12, 2));
        painter.drawRoundedRect(QRectF(3, 4, 26, 19), 2, 2);
    } else {
        painter.drawRoundedRect(QRectF(3, 3, 26, 26), 6, 6);
    }

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xf4, 0xf1, 0xea));
    // For a desktop, 13.5 is the middle of the screen rectangle (4 + 19 / 2), not of the whole
    // image.
    const QPointF centre(16, desktop ? 13.5 : 16);
    // The mark cycles circle, triangle, rectangle; index 4 gives a triangle.
    switch (index % 3) {
    case 0:
        painter.drawEllipse(centre, 5, 5);
        break;
    case 1: {
        QPainterPath triangle;
        triangle.moveTo(centre + QPointF(0, -5));
        triangle.lineTo(centre + QPointF(5, 4));
        triangle.lineTo(centre + QPointF(-5, 4));
        triangle.closeSubpath();
        painter.drawPath(triangle);
        break;
    }
    default:
        painter.drawRect(QRectF(centre - QPointF(5, 3), QSizeF(10, 6)));
        break;
    }
    return image;
}

// Encodes the image as PNG into an in-memory buffer, then writes each byte as two hex digits.
QByteArray pngHex(const QImage &image, bool upperCase)
{
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    const QByteArray hex = png.data().toHex();
    return upperCase ? hex.toUpper() : hex;
}

} // namespace

DemoBroker::DemoBroker(const QByteArray &type)
    : type(type)
{
    // Any type other than "Application" gets the desktop rows.
    const bool desktop = type != "Application";
    int index = 0;
    for (const EntryRow &row : desktop ? desktopRows : applicationRows) {
        // Half of the icons in upper-case hex digits, half in lower-case: the client reads both.
        entries.append({row[0], row[1], row[2], QString::fromUtf8(row[3]), row[4], row[5],
            pngHex(drawIcon(index, desktop), index % 2 == 0)});
        ++index;
    }
}

QByteArray DemoBroker::configText() const
{
    // With type "Desktop" this gives "[info]\nVirtulType=Desktop\nAgentPage=velagent/agent.xgi\n".
    return "[info]\nVirtulType=" + type + "\nAgentPage=" + defaultAgentPage + '\n';
}

QByteArray DemoBroker::appList() const
{
    QTextCodec *gbk = QTextCodec::codecForName("GBK");
    QVector<IniLine> lines;
    // A header line has a null key; add copies the group of the last line, so each add must follow
    // a group call.
    const auto group = [&lines](const QByteArray &name) { lines.append({name, {}, {}}); };
    const auto add = [&lines](const QByteArray &key, const QByteArray &value) {
        lines.append({lines.constLast().group, key, value});
    };
    // Numbering restarts at APP0 in each list; an entry's empty folder compares equal to the null
    // QByteArray passed for the top level.
    const auto listEntries = [&](const QByteArray &folder) {
        int position = 0;
        for (const Entry &entry : entries) {
            if (entry.folder == folder)
                add("APP" + QByteArray::number(position++), entry.group);
        }
    };

    // Sections come in this order: DirList, each folder's section, each folder's list,
    // AppList_NULL, then one section per entry; for desktops, OfficeApps reads APP0=Finance,
    // APP1=Admin.
    group("DirList");
    for (int i = 0; i < int(std::size(folders)); ++i)
        add("DIR" + QByteArray::number(i), folders[i].group);
    for (const Folder &folder : folders) {
        group(folder.group);
        add("applist", folder.listGroup);
        add("id", folder.id);
        add("name", gbk->fromUnicode(QString::fromUtf8(folder.name)));
    }
    for (const Folder &folder : folders) {
        group(folder.listGroup);
        listEntries(folder.group);
    }
    group("AppList_NULL");
    listEntries(QByteArray());

    for (const Entry &entry : entries) {
        group(entry.group);
        add("ico", entry.iconHex);
        add("ico_name", entry.group.toLower() + ".png");
        add("name", gbk->fromUnicode(entry.name));
        add("app_id", entry.appId);
        // Top-level applications have an empty status, so their sections carry no
        // desktop_power_statue line.
        if (!entry.status.isEmpty())
            add("desktop_power_statue", entry.status);
        add("ServerId", entry.serverId);
    }
    return renderIniLines(lines);
}

QByteArrayList DemoBroker::appIds() const
{
    QByteArrayList ids;
    for (const Entry &entry : entries)
        ids.append(entry.appId);
    return ids;
}

// Changes only the first matching entry; e.g. desktopId "1101" matches VM-1101. It always fails
// for the application type.
bool DemoBroker::setDesktopStatus(const QByteArray &desktopId, const QByteArray &status)
{
    if (type == "Application")
        return false;
    for (Entry &entry : entries) {
        if (desktopIdMatches(entry.appId, desktopId)) {
            entry.status = status;
            return true;
        }
    }
    return false;
}

QByteArray demoTicket()
{
    return plainTicket;
}
