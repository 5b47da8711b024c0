/*
 * Builds the application object first, then returns ExecutaSirnel's result as status.
 */
#include "labels/Sirnel.h"

#include "platform/ui/Aplicacao.h"

int main(int argc, char** argv)
{
    ui::Aplicacao app(argc, argv);
    return ExecutaSirnel();
}
