#!/usr/bin/env bash
# Builds the suite and runs the whole test suite on a throw-away PostgreSQL cluster.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh

work=$(mktemp -d /tmp/radeze-test.XXXXXX)
chmod 755 "$work"   # the server account must reach the cluster folder when we run as root
port=$((20000 + $$ % 20000))
RADEZE_ADMIN_PASSWORD=$(head -c 24 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
export RADEZE_ADMIN_PASSWORD RADEZE_TEST_PORT=$port RADEZE_TEST_TEMPLATE=radeze_template

cleanup() {
  [ -n "${server:-}" ] && "$server" stop --dir "$work/cluster" --port "$port" || true
  rm -rf "$work"
}
trap cleanup EXIT

# The server tool runs from an installed copy, so the template proves the scripts are found beside the program.
cmake --install build --prefix "$work/install" >/dev/null
server=$work/install/bin/radeze-server

"$server" init --dir "$work/cluster" --port "$port" --throwaway
"$server" start --dir "$work/cluster" --port "$port"
"$server" build --dir "$work/cluster" --port "$port" --database "$RADEZE_TEST_TEMPLATE"

# Extra arguments go to ctest (./test.sh -R Login runs the matching tests only).
ctest --test-dir build --output-on-failure --no-tests=error --timeout 300 -j "${RADEZE_TEST_JOBS:-$(nproc)}" "$@"
