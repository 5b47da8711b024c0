// Marvesta: the main program of the branch administration suite.
#include "core/session/Marvesta.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    return ExecutaMarvesta();
}
