/*
 * A QThread subclass whose run does nothing; my_msleep sleeps the calling thread.
 */
#include "launch/startrdpthread.h"

StartRDPThread::StartRDPThread(QObject *parent)
    : QThread(parent)
{
}

void StartRDPThread::my_msleep(int ms)
{
    QThread::msleep(ulong(ms));
}

void StartRDPThread::run()
{
}
