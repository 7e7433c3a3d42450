/*
 * Takes and reads the lock files by which programs agree on who uses a serial port. The
 * constructor creates the file and writes this process's number into it; the destructor removes it
 * while it still holds that number. Holder() reads the same file to name another living process,
 * while OpenedBy() ignores locks and searches /proc for a process with the device open.
 * Constructor and Holder() must build the same path, which Folder() and FileName() see to.
 */
#include "porttest/TPortLock.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A lock names its process as text ("      1234\n") or, as old programs
// wrote it, as a binary int.
int LockPid(const std::string& path) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (file < 0)
        return 0;
    char text[32] = {};
    const ssize_t length = read(file, text, sizeof text - 1);
    close(file);
    if (length == ssize_t(sizeof(int)) && (text[0] < ' ' || text[3] < ' ')) {
        int pid = 0;
        std::memcpy(&pid, text, sizeof pid);
        return pid;
    }
    if (length <= 0)
        return 0;
    char* end = nullptr;
    // strtol() skips the leading blanks and stops at the newline, so "      1234\n" gives 1234.
    // Text without a number gives 0, which Alive() takes for no process.
    const long pid = std::strtol(text, &end, 10);
    return pid > 0 && pid < INT_MAX ? int(pid) : 0;
}

// Signal 0 is not delivered, it just asks whether the process exists; EPERM means it does, under
// another user. Zero and negative numbers are kept from kill(), which would take them for process
// groups.
bool Alive(int pid) {
    return pid > 0 && (kill(pid, 0) == 0 || errno == EPERM);
}

std::string ProgramName(int pid) {
    std::FILE* comm = std::fopen(("/proc/" + std::to_string(pid) + "/comm").c_str(), "re");
    if (!comm)
        return {};
    char name[64] = {};
    const bool read = std::fgets(name, sizeof name, comm) != nullptr;
    std::fclose(comm);
    std::string program = read ? name : "";
    if (!program.empty() && program.back() == '\n')
        program.pop_back();
    return program;
}

} // namespace

std::string TPortLock::Folder() {
    // A variable set to nothing counts as unset.
    const char* folder = std::getenv("SETTINGS_SERIAL_LOCK_DIR");
    return folder && *folder ? folder : "/run/lock";
}

std::string TPortLock::FileName(const std::string& device) {
    // A link such as /dev/serial/by-id/... locks the port it leads to, by
    // the name other programs lock it with.
    std::string name = BaseName(device);
    char target[PATH_MAX] = {};
    // This fails for a device that is no link, and the device's own name stays.
    const ssize_t length = readlink(device.c_str(), target, sizeof target - 1);
    if (length > 0) {
        // A link to ../../ttyUSB0 gives LCK..ttyUSB0. One into pts/, or an absolute one leading
        // outside /dev, keeps the link's own name.
        const std::string link(target, std::size_t(length));
        // udev's links are relative ones within /dev, such as ../../ttyUSB0.
        if (link.rfind("pts/", 0) != 0 && link.find("/pts/") == std::string::npos &&
            (link.front() != '/' || link.rfind("/dev/", 0) == 0))
            name = BaseName(link);
    }
    return "LCK.." + name;
}

std::optional<TPortLock::THolder> TPortLock::Holder(const std::string& device) {
    const std::string path = Folder() + "/" + FileName(device);
    const int pid = LockPid(path);
    if (!Alive(pid) || pid == getpid())
        return std::nullopt;
    return THolder{pid, ProgramName(pid), path};
}

// Compares device numbers, not paths, so a port opened under another name is found too. A process
// whose fd folder cannot be read is passed over, so an empty result does not prove the port free.
std::optional<TPortLock::THolder> TPortLock::OpenedBy(dev_t rdev) {
    DIR* processes = opendir("/proc");
    if (!processes)
        return std::nullopt;
    std::optional<THolder> holder;
    while (const dirent* process = readdir(processes)) {
        char* end = nullptr;
        const long pid = std::strtol(process->d_name, &end, 10);
        // Entries that are not wholly a number, such as "self", are no process folders.
        if (pid <= 0 || *end != '\0' || pid == getpid())
            continue;
        const std::string folder = std::string("/proc/") + process->d_name + "/fd";
        DIR* files = opendir(folder.c_str());
        if (!files)
            continue;
        while (const dirent* file = readdir(files)) {
            struct stat opened {};
            if (file->d_name[0] != '.' && stat((folder + "/" + file->d_name).c_str(), &opened) == 0 &&
                S_ISCHR(opened.st_mode) && opened.st_rdev == rdev) {
                holder = THolder{int(pid), ProgramName(int(pid)), {}};
                break;
            }
        }
        closedir(files);
        if (holder)
            break;
    }
    closedir(processes);
    return holder;
}

TPortLock::TPortLock(const std::string& device) {
    const std::string path = Folder() + "/" + FileName(device);
    // O_EXCL makes creating the file the claim itself: it fails if the name exists, even as a
    // dangling link.
    int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    // A lock whose process is gone holds nothing: it makes way, as other
    // programs that lock ports treat it.
    if (file < 0 && errno == EEXIST && !Alive(LockPid(path)) && unlink(path.c_str()) == 0)
        file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (file < 0)
        return;
    char text[16];
    const int length = std::snprintf(text, sizeof text, "%10d\n", int(getpid()));
    // The path is kept once the whole line is written. A partly written lock is removed, since it
    // might not name its owner to others.
    if (write(file, text, std::size_t(length)) == length)
        m_path = path;
    else
        unlink(path.c_str());
    close(file);
}

TPortLock::~TPortLock() {
    // Only a lock that still names this process is this test's to remove.
    if (Taken() && LockPid(m_path) == getpid())
        unlink(m_path.c_str());
}
