/*
 * Follows a path from / one folder at a time and checks each folder through the descriptor just
 * opened. CheckProgram builds on OpenFolder and then looks the program up relative to the folder
 * it got. Both judge owner and mode with IsRootOnly and report what they find wrong by throwing.
 */
#include "TRootOnlyPath.h"

#include "THelperError.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <sstream>

namespace {

// Keeps "/" plus "etc" from becoming "//etc".
std::string Joined(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// Asks the open descriptor, not the path, so the answer holds for the folder in use even if its
// name is changed meanwhile.
void CheckFolder(int fd, const std::string& path) {
    struct stat status = {};
    if (fstat(fd, &status) != 0)
        throw THelperError::Failed(path, errno);
    if (!TRootOnlyPath::IsRootOnly(status))
        throw THelperError::Refused(path + " may be changed by others than root; nothing was written");
}

} // namespace

namespace TRootOnlyPath {

bool IsRootOnly(const struct stat& status) {
    // Mode 0755 passes; 0775 fails, and so does 1777, since the sticky bit is not considered.
    return status.st_uid == 0 && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

TFileDescriptor OpenFolder(const std::string& folder) {
    if (folder.empty() || folder[0] != '/')
        throw THelperError::Refused("\"" + folder + "\" is not an absolute path");
    TFileDescriptor current(open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (current.Get() < 0)
        throw THelperError::Failed("/", errno);
    CheckFolder(current.Get(), "/");
    std::string path = "/";
    std::istringstream names(folder);
    std::string name;
    // "/etc//udev/." splits into "", "etc", "", "udev" and "."; the empty names and the dot are
    // skipped. For "/" alone nothing remains and the root folder itself is returned.
    while (std::getline(names, name, '/')) {
        if (name.empty() || name == ".")
            continue;
        if (name == "..")
            throw THelperError::Refused("\"" + folder + "\" leads upwards");
        path = Joined(path, name);
        TFileDescriptor next(
            openat(current.Get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (next.Get() < 0) {
            // Saved because fstatat may overwrite errno. The second look only chooses the message:
            // the open has failed either way.
            const int error = errno;
            struct stat status = {};
            if (fstatat(current.Get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISLNK(status.st_mode))
                throw THelperError::Refused(path + " is a symbolic link; nothing was written");
            throw THelperError::Failed(path, error);
        }
        CheckFolder(next.Get(), path);
        // The move closes the folder above, which is no longer needed once its child is open.
        current = std::move(next);
    }
    return current;
}

void CheckProgram(const std::string& program) {
    const std::size_t slash = program.rfind('/');
    if (slash == std::string::npos || slash + 1 == program.size())
        throw THelperError::Refused("\"" + program + "\" is not an absolute path of a program");
    const std::string name = program.substr(slash + 1);
    // For "/helper" the part before the slash is empty, which OpenFolder would refuse, so "/" is
    // passed. A relative "bin/helper" gets this far and is refused there.
    const TFileDescriptor folder = OpenFolder(slash == 0 ? "/" : program.substr(0, slash));
    struct stat status = {};
    if (fstatat(folder.Get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        throw THelperError::Refused("the rule would run " + program + ", which cannot be found (" +
                                    std::strerror(errno) + "); nothing was written");
    // The status is that of the name itself, so a symbolic link is no regular file and is refused
    // here.
    if (!S_ISREG(status.st_mode) || (status.st_mode & S_IXUSR) == 0)
        throw THelperError::Refused("the rule would run " + program +
                                    ", which is not a program file; nothing was written");
    if (!IsRootOnly(status))
        throw THelperError::Refused(program + " may be changed by others than root; nothing was written");
}

} // namespace TRootOnlyPath
