// vantlor-finish: the small program that finishes a file the program wrote (FinishingFile.h). The
// program starts it beside itself as the file's temporary is made; it is not run by hand.
#include "platform/core/FinishingFile.h"

int main(int Argc, char** Argv) {
    return RunFinisher(Argc, Argv);
}
