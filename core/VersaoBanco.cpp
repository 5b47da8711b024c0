/*
 * Checks that the database's version equals the program's and, if not, tells the user which of the
 * two is behind.
 */
#include "core/VersaoBanco.h"

#include "platform/ui/Prompts.h"

#include <QString>
#include <cmath>

namespace {
// Versions are kept with two decimals; compare them as numbers at that precision.
long hundredths(double v) { return std::lround(v * 100); }
}

bool VerificaVersaoBanco(double nNumVrs)
{
    if (hundredths(nNumVrs) == hundredths(kVersaoPrograma))
        return true;
    const QString stored = QString::number(nNumVrs, 'f', 2);
    if (hundredths(nNumVrs) < hundredths(kVersaoPrograma))
        ui::Prompts::error("O banco de dados está na versão " + stored
                           + " e precisa ser atualizado para a versão 2.20 antes de ser usado por este Marvesta.");
    else
        ui::Prompts::error("O banco de dados está na versão " + stored
                           + ", mais nova que a deste Marvesta (2.20). Instale a versão atual do programa.");
    return false;
}
