#!/usr/bin/env bash
# Installs what is missing, builds, and starts one program of the suite (Marvesta by default).
set -euo pipefail
cd "$(dirname "$0")"
program=${1:-marvesta}
targets=("$program")
case "$program" in
  marvesta) exe=build/bin/marvesta ;;
  tolbrin) exe=build/bin/tolbrin ;;
  sirnel) exe=build/bin/sirnel ;;
  # The launcher starts the programs built beside it.
  paxtor) exe=build/bin/paxtor; targets+=(marvesta tolbrin sirnel) ;;
  quenor)
    echo "O programa $program ainda não faz parte desta versão da suíte." >&2
    exit 1 ;;
  *)
    echo "uso: ./run.sh [marvesta|tolbrin|quenor|sirnel|paxtor]" >&2
    exit 2 ;;
esac
scripts/deps.sh
scripts/build.sh "${targets[@]}" radeze-server   # the program and the server tool; ./test.sh builds the tests
echo "Filial de demonstração: entre com o usuário SUPERVISOR e a senha KEBO (F12 na tela de login preenche os dois)."
exec "$exe"
