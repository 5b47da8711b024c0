/*
 * Starts Qt, then returns the result of ExecutaQuenor as exit code.
 */
#include "labagenda/Quenor.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return quenor::ExecutaQuenor();
}
