#pragma once
// A process a test started, ended on every path: killed when the guard goes
// (a stopped process too), and reaped when it is a child of this process.

#include <sys/types.h>

class ProcessGuard {
public:
    explicit ProcessGuard(pid_t pid) : m_pid(pid) {}
    ~ProcessGuard();
    ProcessGuard(const ProcessGuard&) = delete;
    ProcessGuard& operator=(const ProcessGuard&) = delete;

    // Waits for a child that ends by itself: its wait status, or -1 when it
    // cannot be waited for. The guard then has nothing left to end.
    int wait();

private:
    pid_t m_pid;
};
