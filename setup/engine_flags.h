#pragma once
// The platform questions of the installer and the engine's two process-wide
// flags. On this system the answers are the setup query's; start-up sets the
// flags once from them, before any other engine call, and tests set them to
// take the Windows roads.

// Non-zero for a 32-bit process on 64-bit Windows: the registry base path
// with "Wow6432Node".
int IsWow64();
// 1 on Windows NT 6: the service installer runs, programs are marked in the
// compatibility store, and no Run value is written.
int IsWindowsNT6();

void SetEngineFlags(int wow64, int nt6);
int Wow64Flag();
int NT6Flag();
