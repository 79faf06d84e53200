#!/bin/sh
# Runs a Windows program under wine: ctest's emulator for the Windows build.
#
# wine keeps its wineserver and the services it starts (winedevice and the
# like) running for a while after a program ends, and they hold whatever
# standard streams that first program had: ctest's pipes, so every test would
# wait for them. Start them first, with no such pipes, and keep the server for
# 30 s after its last client so that every test finds it. wineserver returns
# once it listens, with 0 when it has just started; it needs the prefix's
# folder to exist, and wineboot fills a new one.
prefiks=${WINEPREFIX:-$HOME/.wine}
mkdir -p "$prefiks"
if wineserver -p30 </dev/null >/dev/null 2>&1; then
  timeout 120 wineboot --init </dev/null >/dev/null 2>&1
fi

# With no display, wine makes a console window (CREATE_NEW_CONSOLE, AllocConsole)
# only with its null graphics driver. The desktop picks its driver as it
# starts, so the server restarts once the setting is in; it writes the
# registry to user.reg as it stops.
if ! grep -q '"Graphics"="null"' "$prefiks/user.reg" 2>/dev/null; then
  wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f </dev/null >/dev/null 2>&1
  wineserver -k
  wineserver -w
  wineserver -p30 </dev/null >/dev/null 2>&1
fi

# A hung wine must not hold the test run until ctest's own timeout.
exec timeout --kill-after=10 120 wine "$@"
