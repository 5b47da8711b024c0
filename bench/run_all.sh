#!/usr/bin/env bash
# Runs the benchmarks already built in build/bin (it builds nothing) and prints one table: bench, ratio, goal,
# and "acima da meta" where a ratio is above its goal. Arguments name the benches to run (all by default). The
# server is the one of RADEZE_TEST_PORT and RADEZE_ADMIN_PASSWORD, or else a throw-away cluster started and
# stopped as test.sh does it. Each bench's whole output stays in the folder named at the end. Reference runs are on two
# cores: taskset -c 0,1 bench/run_all.sh
set -uo pipefail
cd "$(dirname "$0")/.."
bin=build/bin
[ -x "$bin/table_bench" ] || { echo "Compile antes os benchmarks: scripts/build.sh" >&2; exit 2; }
benches=("$@")
if [ ${#benches[@]} -eq 0 ]; then
  for b in "$bin"/*_bench; do benches+=("$(basename "$b")"); done
fi

saidas=$(mktemp -d /tmp/radeze-bench.XXXXXX)
if [ -z "${RADEZE_TEST_PORT:-}" ]; then
  work=$(mktemp -d /tmp/radeze-bench-server.XXXXXX)
  chmod 755 "$work"   # the server account must reach the cluster folder when we run as root
  port=$((20000 + $$ % 20000))
  RADEZE_ADMIN_PASSWORD=$(head -c 48 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 24)
  export RADEZE_ADMIN_PASSWORD RADEZE_TEST_PORT=$port
  cleanup() {
    [ -n "${server:-}" ] && "$server" stop --dir "$work/cluster" --port "$port" || true
    rm -rf "$work"
  }
  trap cleanup EXIT
  # The build tree's server finds the scripts through build/share, as the benches do.
  server=$bin/radeze-server
  "$server" init --dir "$work/cluster" --port "$port" --throwaway >/dev/null || exit 1
  "$server" start --dir "$work/cluster" --port "$port" >/dev/null || exit 1
fi

tabela=$saidas/tabela.txt
printf '%-26s %-74s %7s  %-7s %s\n' bench "razão" "valor" meta "" >"$tabela"
for b in "${benches[@]}"; do
  echo "== $b" >&2
  if ! "$bin/$b" >"$saidas/$b.txt" 2>&1; then
    printf '%-26s %-74s %7s\n' "$b" "(falhou: veja $saidas/$b.txt)" "-" >>"$tabela"
    continue
  fi
  # "razão <pair> <ratio>  meta ≤ <goal>[  acima da meta]", as bench/Razoes.h prints it.
  sed -E 's/\x1b\[[0-9;]*m//g' "$saidas/$b.txt" | sed -nE 's/^razão (.*[^ ]) +([0-9.]+|inf|nan)  meta ([<≤] [0-9.]+)(  acima da meta)?$/\1\t\2\t\3\t\4/p' |
    while IFS=$'\t' read -r par razao meta acima; do
      printf '%-26s %-74s %7s  %-7s %s\n' "$b" "$par" "$razao" "$meta" "${acima#  }" >>"$tabela"
    done
done
echo
echo "$(date '+%d/%m/%Y %H:%M'), $(nproc) núcleos disponíveis, carga: $(cut -d' ' -f1-3 /proc/loadavg)"
cat "$tabela"
echo "saídas completas em $saidas"
