#!/usr/bin/env bash
# Installs what is missing, builds, and starts the RAID manager. Without
# KVRAID_DRIVES it runs on the built-in simulated enclosure.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
kv_ensure_packages
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(kv_jobs)"
exec build/KVRaidMgr "$@"
