/*
 * Takes the lock in the constructor: the folder is checked, the file opened inside it and checked
 * in turn, and then comes the wait. Closing m_fd gives the lock up.
 */
#include "TLockFile.h"

#include "THelperError.h"
#include "TRootOnlyPath.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>

TLockFile::TLockFile(const std::string& folder, const std::string& name) {
    const std::string path = folder + "/" + name;
    const TFileDescriptor folderFd = TRootOnlyPath::OpenFolder(folder);
    // The mode 0600 counts only for a file made here; one already there keeps its own, hence the
    // check below.
    m_fd.Reset(openat(folderFd.Get(), name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (m_fd.Get() < 0)
        throw THelperError::Failed(path, errno);
    struct stat status = {};
    if (fstat(m_fd.Get(), &status) != 0)
        throw THelperError::Failed(path, errno);
    // Readable by others, it could be locked by them.
    if (!S_ISREG(status.st_mode) || !TRootOnlyPath::IsRootOnly(status) || (status.st_mode & 077) != 0)
        throw THelperError::Refused(path + " may be opened by others than root; nothing was written");
    // A signal can interrupt the wait with EINTR; it then starts again.
    while (flock(m_fd.Get(), LOCK_EX) != 0)
        if (errno != EINTR)
            throw THelperError::Failed(path, errno);
}
