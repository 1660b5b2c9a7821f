#pragma once

#include <QThread>

// A thread class that is never started; it serves its millisecond sleep.
class StartRDPThread : public QThread
{
    Q_OBJECT

public:
    explicit StartRDPThread(QObject *parent = nullptr);

    // Makes the calling thread sleep ms milliseconds.
    void my_msleep(int ms);

protected:
    void run() override;
};
