/*
 * Passes the two platform questions to the setup query at each call, while the flags are separate
 * atomics, 0 until SetEngineFlags stores them as 0 or 1.
 */
#include "setup/engine_flags.h"

#include <atomic>

#include "platform/setup_query.h"

namespace {
std::atomic<int> g_wow64{0};
std::atomic<int> g_nt6{0};
}  // namespace

int IsWow64()
{
    return platform::setupQuery().isWow64() ? 1 : 0;
}

int IsWindowsNT6()
{
    return platform::setupQuery().isWindowsNT6() ? 1 : 0;
}

void SetEngineFlags(int wow64, int nt6)
{
    g_wow64 = wow64 ? 1 : 0;
    g_nt6 = nt6 ? 1 : 0;
}

int Wow64Flag()
{
    return g_wow64;
}

int NT6Flag()
{
    return g_nt6;
}
