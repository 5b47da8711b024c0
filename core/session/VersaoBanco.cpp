/*
 * Compares the database's version with the program's as whole hundredths and, when they differ,
 * tells the user which of the two has to be updated.
 */
#include "core/session/VersaoBanco.h"

#include "platform/ui/Prompts.h"

#include <QString>
#include <cmath>

// Rounds because the product may fall just short: 2.3 * 100 gives 229.99999999999997, which a
// plain cast would cut to 229.
int CentesimosVersao(double versao) { return static_cast<int>(std::lround(versao * 100)); }

bool VerificaVersaoBanco(double nNumVrs)
{
    if (CentesimosVersao(nNumVrs) == CentesimosVersao(kVersaoPrograma))
        return true;
    const QString stored = QString::number(nNumVrs, 'f', 2);
    // For example 2.1 gives 210 against 220, an older database, shown as "2.10".
    if (CentesimosVersao(nNumVrs) < CentesimosVersao(kVersaoPrograma))
        ui::Prompts::error("O banco de dados está na versão " + stored
                           + " e precisa ser atualizado para a versão 2.20 antes de ser usado por este Marvesta.");
    else
        ui::Prompts::error("O banco de dados está na versão " + stored
                           + ", mais nova que a deste Marvesta (2.20). Instale a versão atual do programa.");
    return false;
}
