#!/bin/sh
# Runs a test program on its own virtual X display; exit code 77 (skipped)
# when Xvfb is not installed.
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run is not installed: test skipped"
  exit 77
fi
QT_QPA_PLATFORM=xcb exec xvfb-run -a -s "-screen 0 1024x768x24" "$@"
