#pragma once
// A flag behind its own read-write lock: readers share it, a writer has it
// alone, and testAndSet takes it in one step, so two threads never both
// believe they set it.

#include <QReadWriteLock>

class LockedFlag {
public:
    bool get() const
    {
        QReadLocker lock(&m_lock);
        return m_value;
    }

    void set(bool value)
    {
        QWriteLocker lock(&m_lock);
        m_value = value;
    }

    // Sets the flag unless it is set; true when this call set it.
    bool testAndSet()
    {
        QWriteLocker lock(&m_lock);
        if (m_value)
            return false;
        m_value = true;
        return true;
    }

private:
    mutable QReadWriteLock m_lock;
    bool m_value = false;
};
