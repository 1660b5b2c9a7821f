#pragma once

#include <QString>
#include <QStringList>
#include <QThread>

// Starts one program as a separate process, so that the GUI thread does not wait for the start.
// The program gets its arguments as a list: no shell, no text split again.
class TestThread : public QThread
{
    Q_OBJECT

public:
    TestThread();

    // The program to start.
    void setMessage(QString program);
    void setArguments(const QStringList &arguments);

signals:
    // The program runs.
    void programStarted();
    // The program could not be started.
    void startFailed(const QString &program);

protected:
    void run() override;

private:
    QString program;
    QStringList arguments;
};
