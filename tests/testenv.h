#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

// A private world for one test executable: the shared folder and the working folder live in a
// temporary folder (XDG_DATA_HOME points there), and the working folder links to the staged
// bundle folders, so the client finds its pictures and programs but writes nothing real.
class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();

    QString sharedFolder() const; // ends with "/"
    QString workFolder() const;
    QString path(const QString &name) const; // inside the temporary folder

private:
    QTemporaryDir root;
    QString previousFolder;
};

// The broker simulator as a real process on a free loopback port.
class BrokerSim
{
public:
    explicit BrokerSim(const QStringList &arguments = {});
    ~BrokerSim();

    bool isRunning() const { return port != 0; }
    QString host() const { return QStringLiteral("127.0.0.1"); }
    QString portText() const { return QString::number(port); }
    // The request targets received so far, exactly as they stood in the request lines.
    QStringList requests() const;
    void stop();

    int port = 0;

private:
    QTemporaryDir folder;
    QProcess process;
};

// Answers every message box that appears (with its default button) and records it.
class MessageBoxAnswerer : public QObject
{
public:
    MessageBoxAnswerer();

    struct Box
    {
        QString title;
        QString text;
        QString informative;
    };
    QList<Box> boxes;
    QStringList texts() const;

private:
    QTimer timer;
};

class QWidget;

// The main window's five power buttons, in the order of their row.
extern const char *const powerButtonNames[5];
// "E" (enabled) or "D" (disabled) for each power button of window, in the order above.
QString buttonStates(QWidget &window);
// Whether a please-wait box of window is on screen.
bool waitBoxShown(QWidget &window);

// A whole file, or nothing when it cannot be read.
QByteArray readFile(const QString &path);
// Writes a whole file; false when it cannot.
bool writeFile(const QString &path, const QByteArray &content);

// The lines a remote-desktop stand-in recorded (VELMAR_STANDIN_RECORD), one object each.
QList<QJsonObject> readStandinRecord(const QString &path);

// Writes a profile store with the given profiles through the client's own saver.
struct ServerInfo;
void writeProfiles(const QList<ServerInfo> &profiles);
