/*
 * Writes a heartbeat after each full second's sleep until a stop request; the destructor requests
 * it and waits for the thread.
 */
#include "app/validate_ap_thread.h"

#include "controller/kvraid_api.h"

ValidateAPThread::ValidateAPThread(QObject* parent) : QThread(parent)
{
}

ValidateAPThread::~ValidateAPThread()
{
    requestStop();
    wait();
}

void ValidateAPThread::requestStop()
{
    m_stop.request();
}

void ValidateAPThread::run()
{
    while (platform::clock().sleepMs(1000, &m_stop) && !m_stop.requested())
        g_api.WriteHeartbeat(1);
}
