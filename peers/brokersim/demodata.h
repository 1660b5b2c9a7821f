#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QVector>

inline constexpr char defaultAgentPage[] = "velagent/agent.xgi";

// The built-in broker: two folders and three top-level entries, desktops or applications after the
// virtualisation type, with GBK names and an icon each. Power operations change a desktop's status,
// so a later application list shows it.
class DemoBroker
{
public:
    explicit DemoBroker(const QByteArray &type);

    QByteArray configText() const;
    QByteArray appList() const;
    QByteArrayList appIds() const;
    // Sets the status of the desktop desktopId addresses; false if there is none.
    bool setDesktopStatus(const QByteArray &desktopId, const QByteArray &status);

private:
    struct Entry
    {
        QByteArray group;
        QByteArray folder;
        QByteArray appId;
        QString name;
        QByteArray serverId;
        QByteArray status;
        QByteArray iconHex;
    };

    QByteArray type;
    QVector<Entry> entries;
};

// The launch ticket of every demo entry, with plain values.
QByteArray demoTicket();
