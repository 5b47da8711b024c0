// Marvesta: the main program of the branch administration suite.
#include "core/session/Marvesta.h"

#include "platform/ui/Aplicacao.h"

int main(int argc, char** argv)
{
    ui::Aplicacao application(argc, argv);
    return ExecutaMarvesta();
}
