/*
 * Calls RuntimeDirNotice::Silence before ProgramEntry::Run, whose result becomes the exit status.
 */
#include "ProgramEntry.h"
#include "platform/RuntimeDirNotice.h"

int main(int argc, char** argv) {
    RuntimeDirNotice::Silence();
    return ProgramEntry::Run(argc, argv);
}
