// Sorvane: the CD and DVD label designer.
#include "cdlabel/SorvaneProgram.h"

int main(int argc, char **argv)
{
    return sorvane::SorvaneProgramMain(argc, argv);
}
