#!/bin/sh
# Runs a test program on its own virtual X display; exit code 77 (skipped)
# when Xvfb is not installed.
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run is not installed: test skipped"
  exit 77
fi
# xvfb-run hands Xvfb the authority file it makes in the temporary folder
# without quotes: a folder whose name holds a space would split it. It gets
# a folder of its own whose name holds none; the program keeps the caller's.
scratch=$(mktemp -d /tmp/qel-xvfb.XXXXXX) || exit 1
if [ -n "${TMPDIR+set}" ]; then
  TMPDIR=$scratch QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" env "TMPDIR=$TMPDIR" "$@"
else
  TMPDIR=$scratch QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" env -u TMPDIR "$@"
fi
status=$?
rm -rf "$scratch"
exit $status
