/*
 * Hands out one shared set of callbacks, created on the first call.
 */
#include "core/data/ServicoBarraMatricula.h"

ServicoBarraMatricula& ServicoBarraMatricula::instance()
{
    static ServicoBarraMatricula servico;
    return servico;
}
