#!/usr/bin/env bash
# Builds the suite and runs the whole test suite on a throw-away PostgreSQL cluster.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh

work=$(mktemp -d /tmp/radeze-test.XXXXXX)
chmod 755 "$work"   # the server account must reach the cluster folder when we run as root
port=$((20000 + $$ % 20000))
secret() { local s; s=$(head -c 48 /dev/urandom | base64 | tr -dc "$1"); printf '%s' "${s:0:$2}"; }
RADEZE_ADMIN_PASSWORD=$(secret 'A-Za-z0-9' 24)
# The test run is an installation of its own: the template is a branch built without the demo, whose supervisor
# takes this password, and the laboratory login of a restore takes the other.
RADEZE_SUPERVISOR_PASSWORD=$(secret 'A-Z0-9' 12)
RADEZE_LAB_PASSWORD=$(secret 'A-Za-z0-9' 24)
export RADEZE_ADMIN_PASSWORD RADEZE_SUPERVISOR_PASSWORD RADEZE_LAB_PASSWORD RADEZE_TEST_PORT=$port RADEZE_TEST_TEMPLATE=radeze_template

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
"$server" build --dir "$work/cluster" --port "$port" --database "$RADEZE_TEST_TEMPLATE" --supervisor-password-env RADEZE_SUPERVISOR_PASSWORD

# Extra arguments go to ctest (./test.sh -R Login runs the matching tests only).
ctest --test-dir build --output-on-failure --no-tests=error --timeout 300 -j "${RADEZE_TEST_JOBS:-$(nproc)}" "$@"
