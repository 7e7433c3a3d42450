#pragma once

#include "TFileDescriptor.h"

#include <string>

// An exclusive lock that helpers take one after the other, held until the
// object goes: a lock file that only root may open (mode 0600, in a folder
// only root may change), so that no other user can take the lock and keep
// the helpers waiting.
class TLockFile {
public:
    // Opens, making it when there is none, the lock file name in the folder
    // at the absolute path folder, and waits for its lock. Throws a refusal
    // (THelperError) when the folder or the file may be changed by others
    // than root, a failure when the system cannot do it.
    TLockFile(const std::string& folder, const std::string& name);

private:
    TFileDescriptor m_fd;
};
