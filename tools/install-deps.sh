#!/bin/sh
# Installs the Debian packages given as arguments that are missing; does
# nothing (and costs no time) when all are present.
set -e
# One query for all of them: a query per package costs a tenth of a
# CPU-second each, which every `make test` paid.
installed=" $(dpkg-query -W -f='${Package} ${Status}\n' "$@" 2>/dev/null |
  awk '$2 == "install" && $3 == "ok" && $4 == "installed" { printf "%s ", $1 }')"
missing=""
for pkg in "$@"; do
  case $installed in
    *" $pkg "*) ;;
    *) missing="$missing $pkg" ;;
  esac
done
[ -z "$missing" ] && exit 0
echo "Installing the missing Debian packages (apt-get update, then install):$missing"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
elif command -v sudo >/dev/null 2>&1; then
  SUDO="sudo"
else
  echo "Missing packages:$missing - run as root or install them first." >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends $missing
