#include "sheet/WholeFile.h"

#include <QRandomGenerator>

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace WholeFile {

namespace {

std::function<void()>& TemporaryFileHook() {
    static std::function<void()> hook;
    return hook;
}

// The signals that end a process by default and that a user sends to stop a
// write: the handler removes the temporary file before the process ends.
constexpr std::array EndingSignals = {SIGINT, SIGTERM, SIGHUP};

// What the handler reads. The name is complete before the flag is set, and
// the flag is cleared before the name changes.
char temporaryName[PATH_MAX + 1];
volatile sig_atomic_t temporaryExists = 0;
std::array<struct sigaction, EndingSignals.size()> previousActions;
std::array<bool, EndingSignals.size()> handlerInstalled;

void RemoveTemporaryAndEnd(int signal) {
    if (temporaryExists)
        unlink(temporaryName);
    for (std::size_t i = 0; i < EndingSignals.size(); ++i)
        if (EndingSignals[i] == signal)
            sigaction(signal, &previousActions[i], nullptr);
    // Blocked until the handler returns, then it ends the process as it
    // would have without us.
    raise(signal);
}

// Only where a signal would end the process: a program that ignores or
// handles one itself has decided what it means.
void InstallHandlers() {
    for (std::size_t i = 0; i < EndingSignals.size(); ++i) {
        handlerInstalled[i] = false;
        if (sigaction(EndingSignals[i], nullptr, &previousActions[i]) != 0 ||
            (previousActions[i].sa_flags & SA_SIGINFO) != 0 || previousActions[i].sa_handler != SIG_DFL)
            continue;
        struct sigaction action = {};
        action.sa_handler = RemoveTemporaryAndEnd;
        sigemptyset(&action.sa_mask);
        handlerInstalled[i] = sigaction(EndingSignals[i], &action, nullptr) == 0;
    }
}

void RestoreHandlers() {
    for (std::size_t i = 0; i < EndingSignals.size(); ++i)
        if (handlerInstalled[i])
            sigaction(EndingSignals[i], &previousActions[i], nullptr);
}

sigset_t EndingSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : EndingSignals)
        sigaddset(&set, signal);
    return set;
}

// Keeps errno from before the clean-up that follows a failure.
int CloseKeeping(int descriptor, int error) {
    close(descriptor);
    return error;
}

// ".NAME.XXXXXX" beside path, NAME shortened where the whole would exceed
// the longest file name.
QByteArray TemporaryName(const QByteArray& path) {
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const qsizetype slash = path.lastIndexOf('/');
    QByteArray name = path.mid(slash + 1).left(NAME_MAX - 8);
    QByteArray suffix(6, 'X');
    for (char& letter : suffix)
        letter = Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
    return path.left(slash + 1) + '.' + name + '.' + suffix;
}

int OpenTemporary(const QByteArray& path, mode_t mode) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = TemporaryName(path);
        if (name.size() > PATH_MAX) {
            errno = ENAMETOOLONG;
            return -1;
        }
        const int descriptor = open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor < 0 && errno == EEXIST)
            continue;
        if (descriptor >= 0) {
            std::memcpy(temporaryName, name.constData(), std::size_t(name.size()) + 1);
            temporaryExists = 1;
        }
        return descriptor;
    }
    errno = EEXIST;
    return -1;
}

// Creates the temporary file and hands its name to the signal handler, with
// the ending signals held in this thread meanwhile, so that none comes
// between the two here. Returns its descriptor, or -1 with errno set.
int CreateTemporary(const QByteArray& path, mode_t mode) {
    const sigset_t held = EndingSignalSet();
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &held, &previous);
    const int descriptor = OpenTemporary(path, mode);
    const int error = errno;
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = error;
    return descriptor;
}

void ForgetTemporary() {
    temporaryExists = 0;
}

// The old file's owner, group and mode. The owner and the group only where
// the process may set them; the mode after them, since a change of owner
// clears the set-user-ID and set-group-ID bits.
void TakeOver(int descriptor, const struct stat& old) {
    if (fchown(descriptor, old.st_uid, old.st_gid) != 0)
        (void)!fchown(descriptor, uid_t(-1), old.st_gid);
    fchmod(descriptor, old.st_mode & 07777);
}

int FillAndSync(int descriptor, const QByteArray& bytes, const struct stat* old) {
    if (old)
        TakeOver(descriptor, *old);
    if (TemporaryFileHook())
        TemporaryFileHook()();
    if (const int error = WriteAll(descriptor, bytes); error != 0)
        return CloseKeeping(descriptor, error);
    if (fsync(descriptor) != 0)
        return CloseKeeping(descriptor, errno);
    return close(descriptor) == 0 ? 0 : errno;
}

int Replace(const QByteArray& target, const QByteArray& bytes, const struct stat* old) {
    InstallHandlers();
    // A file that is new gets the mode that the umask and the folder's
    // default permissions give; one that replaces another must not be
    // readable by others before it has that one's mode.
    const int descriptor = CreateTemporary(target, old ? 0600 : 0666);
    int error = descriptor < 0 ? errno : FillAndSync(descriptor, bytes, old);
    if (error == 0 && rename(temporaryName, target.constData()) != 0)
        error = errno;
    if (error != 0 && descriptor >= 0)
        unlink(temporaryName);
    ForgetTemporary();
    RestoreHandlers();
    return error;
}

int WriteInPlace(const QByteArray& path, const QByteArray& bytes) {
    const int descriptor = open(path.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return errno;
    if (const int error = WriteAll(descriptor, bytes); error != 0)
        return CloseKeeping(descriptor, error);
    return close(descriptor) == 0 ? 0 : errno;
}

// A symbolic link to a file is followed: the file it names is replaced, and
// the link stays.
QByteArray Resolved(const QByteArray& path) {
    struct stat link;
    if (lstat(path.constData(), &link) != 0 || !S_ISLNK(link.st_mode))
        return path;
    char resolved[PATH_MAX];
    return realpath(path.constData(), resolved) ? QByteArray(resolved) : path;
}

int WriteEverything(int descriptor, const QByteArray& bytes) {
    const char* next = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = write(descriptor, next, std::size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        if (written == 0)
            return EIO;
        next += written;
        left -= written;
    }
    return 0;
}

bool Pending(int signal) {
    sigset_t pending;
    sigpending(&pending);
    return sigismember(&pending, signal) == 1;
}

} // namespace

int Write(const QByteArray& path, const QByteArray& bytes) {
    if (path.isEmpty())
        return ENOENT;
    if (path.contains('\0'))
        return EINVAL;
    const QByteArray target = Resolved(path);
    struct stat old;
    if (stat(target.constData(), &old) != 0) {
        if (errno != ENOENT)
            return errno;
        return Replace(target, bytes, nullptr);
    }
    if (S_ISDIR(old.st_mode))
        return EISDIR;
    if (!S_ISREG(old.st_mode))
        return WriteInPlace(target, bytes);
    return Replace(target, bytes, &old);
}

// SIGPIPE is held in this thread while the bytes go to a reader that may
// leave: the write then fails with EPIPE, and the SIGPIPE it raised is taken
// back before the signal is let through again.
int WriteAll(int descriptor, const QByteArray& bytes) {
    sigset_t brokenPipe;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &brokenPipe, &previous);
    const bool wasPending = Pending(SIGPIPE);
    const int error = WriteEverything(descriptor, bytes);
    if (!wasPending && Pending(SIGPIPE)) {
        const timespec now = {0, 0};
        sigtimedwait(&brokenPipe, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return error;
}

void SetTemporaryFileHook(std::function<void()> hook) {
    TemporaryFileHook() = std::move(hook);
}

} // namespace WholeFile
