/*
 * Holds the one set of entry points, built on first use.
 */
#include "core/data/ServicoDebCre.h"

ServicoDebCre& ServicoDebCre::instance()
{
    static ServicoDebCre servico;
    return servico;
}
