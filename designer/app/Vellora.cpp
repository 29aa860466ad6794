// Vellora: the label designer.
#include "designer/VelloraProgram.h"

int main(int argc, char **argv)
{
    return VelloraProgramMain(argc, argv);
}
