#!/usr/bin/env bash
# Installs the Debian packages the suite builds, runs and tests with. As root it installs what is missing
# (apt-get update once, then install); as an ordinary user it prints the one command to run.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libqt6sql6-psql libgl-dev qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  postgresql postgresql-contrib libpq-dev
  libzip-dev libssl-dev
  libfaketime poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
else
  echo "Faltam pacotes. Instale-os com:" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
