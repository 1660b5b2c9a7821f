#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

// One client per shared folder: two clients on one folder would overwrite each other's reply files.
// The first start holds a lock file in the folder and listens on a local socket named after the
// folder; a later start finds the lock, knocks on that socket so that the first client can come
// forward, and gives up.
class InstanceGuard : public QObject
{
    Q_OBJECT

public:
    explicit InstanceGuard(QObject *parent = nullptr);
    ~InstanceGuard() override;

    enum class Claim {
        Claimed, // this process holds the folder until the guard goes
        Taken, // another client holds it and has been asked to come forward; nothing was written
        Failed, // the lock cannot be taken at all (rights, a full disk)
    };
    Claim claim(const QString &folder);

signals:
    // A later start on the same folder asks this client to show its window.
    void activationRequested();

private:
    std::unique_ptr<QLockFile> lock;
    QLocalServer server;
};
