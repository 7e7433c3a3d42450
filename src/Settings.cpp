#include "ProgramEntry.h"

int main(int argc, char** argv) {
    return ProgramEntry::Run(argc, argv);
}
