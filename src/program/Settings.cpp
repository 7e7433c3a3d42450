/*
 * Silences the runtime directory notice, then runs the program's entry.
 */
#include "platform/RuntimeDirNotice.h"
#include "program/ProgramEntry.h"

int main(int argc, char** argv) {
    RuntimeDirNotice::Silence();
    return ProgramEntry::Run(argc, argv);
}
