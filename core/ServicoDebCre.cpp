/*
 * Provides one shared service object, created on first use.
 */
#include "core/ServicoDebCre.h"

ServicoDebCre& ServicoDebCre::instance()
{
    static ServicoDebCre servico;
    return servico;
}
