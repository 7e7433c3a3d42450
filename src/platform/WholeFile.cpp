#include "platform/WholeFile.h"

#include <QRandomGenerator>

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace WholeFile {

namespace {

// As many symbolic links as Linux follows in one path.
constexpr int MaxLinkHops = 40;

std::function<void()>& TemporaryFileHook() {
    static std::function<void()> hook;
    return hook;
}

// Every signal whose default action ends the process and that a handler can
// catch: the handler removes the temporary file before the process ends.
const std::vector<int>& EndingSignals() {
    static const std::vector<int> ending = [] {
        std::vector<int> list = {SIGHUP,  SIGINT,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,
                                 SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU,
                                 SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};
        for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
            list.push_back(signal);
        return list;
    }();
    return ending;
}

// One write's temporary file, as the handler reads it. The name is complete
// before Exists is set, and Exists is cleared before the name changes.
struct TTemporary {
    char Name[PATH_MAX + 1];
    std::atomic<bool> Exists{false};
};
static_assert(std::atomic<bool>::is_always_lock_free, "read by a signal handler");

// As many writes at once as may keep a temporary file: a write on a file
// system that stopped answering may hold one for long.
constexpr std::size_t MostWrites = 16;
std::array<TTemporary, MostWrites> temporaries;

// Which places of temporaries are taken, and how many writes run; the first
// write installs the handlers, the last restores them.
std::mutex writersMutex;
std::array<bool, MostWrites> taken;
int writers = 0;

std::array<struct sigaction, NSIG> previousActions;
std::array<bool, NSIG> handlerInstalled;

void RemoveTemporaryAndEnd(int signal) {
    for (TTemporary& temporary : temporaries)
        if (temporary.Exists.load())
            unlink(temporary.Name);
    sigaction(signal, &previousActions[std::size_t(signal)], nullptr);
    // Blocked until the handler returns, then it ends the process as it
    // would have without us.
    raise(signal);
}

// Only where a signal would end the process: a program that ignores or
// handles one itself has decided what it means.
void InstallHandlers() {
    for (const int signal : EndingSignals()) {
        struct sigaction& previous = previousActions[std::size_t(signal)];
        handlerInstalled[std::size_t(signal)] = false;
        if (sigaction(signal, nullptr, &previous) != 0 || (previous.sa_flags & SA_SIGINFO) != 0 ||
            previous.sa_handler != SIG_DFL)
            continue;
        struct sigaction action = {};
        action.sa_handler = RemoveTemporaryAndEnd;
        sigemptyset(&action.sa_mask);
        handlerInstalled[std::size_t(signal)] = sigaction(signal, &action, nullptr) == 0;
    }
}

void RestoreHandlers() {
    for (const int signal : EndingSignals())
        if (handlerInstalled[std::size_t(signal)])
            sigaction(signal, &previousActions[std::size_t(signal)], nullptr);
}

sigset_t EndingSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : EndingSignals())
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

int OpenTemporary(const QByteArray& path, mode_t mode, TTemporary& temporary) {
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
            std::memcpy(temporary.Name, name.constData(), std::size_t(name.size()) + 1);
            temporary.Exists.store(true);
        }
        return descriptor;
    }
    errno = EEXIST;
    return -1;
}

// Creates the temporary file and hands its name to the signal handler, with
// the ending signals held in this thread meanwhile, so that none comes
// between the two here. Returns its descriptor, or -1 with errno set.
int CreateTemporary(const QByteArray& path, mode_t mode, TTemporary& temporary) {
    const sigset_t held = EndingSignalSet();
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &held, &previous);
    const int descriptor = OpenTemporary(path, mode, temporary);
    const int error = errno;
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = error;
    return descriptor;
}

// Takes a place for this write's temporary file, installing the handlers
// for the first write; nullptr where every place is taken.
TTemporary* TakePlace() {
    const std::lock_guard lock(writersMutex);
    for (std::size_t place = 0; place < MostWrites; ++place) {
        if (taken[place])
            continue;
        taken[place] = true;
        if (writers++ == 0)
            InstallHandlers();
        return &temporaries[place];
    }
    return nullptr;
}

void GiveBack(TTemporary& temporary) {
    temporary.Exists.store(false);
    const std::lock_guard lock(writersMutex);
    taken[std::size_t(&temporary - temporaries.data())] = false;
    if (--writers == 0)
        RestoreHandlers();
}

// Whether the write may replace its target: not once it was cancelled, and
// a cancel that comes later comes too late.
bool MayReplace(std::atomic<TStage>* stage) {
    TStage open = TStage::Open;
    return !stage || stage->compare_exchange_strong(open, TStage::Replacing);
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

int Replace(const QByteArray& target, const QByteArray& bytes, const struct stat* old,
            std::atomic<TStage>* stage) {
    TTemporary* temporary = TakePlace();
    if (!temporary)
        return EBUSY;
    // A file that is new gets the mode that the umask and the folder's
    // default permissions give; one that replaces another must not be
    // readable by others before it has that one's mode.
    const int descriptor = CreateTemporary(target, old ? 0600 : 0666, *temporary);
    int error = descriptor < 0 ? errno : FillAndSync(descriptor, bytes, old);
    if (error == 0 && !MayReplace(stage))
        error = ECANCELED;
    if (error == 0 && rename(temporary->Name, target.constData()) != 0)
        error = errno;
    if (error != 0 && descriptor >= 0)
        unlink(temporary->Name);
    GiveBack(*temporary);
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

// Whether the system would follow this link for the process, as Linux's
// protected symbolic links have it: in a sticky folder that others may
// write (/tmp), only the process's own links and the folder owner's are
// followed, so that another user's link there cannot name a file for it.
bool MayFollow(const QByteArray& linkPath, const struct stat& link) {
    struct stat folder;
    const QByteArray parent = linkPath.contains('/') ? linkPath.left(linkPath.lastIndexOf('/') + 1) : ".";
    if (stat(parent.constData(), &folder) != 0)
        return false;
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !shared || link.st_uid == geteuid() || link.st_uid == folder.st_uid;
}

// A symbolic link is followed to the file it names, which is replaced, or
// made where it does not exist yet; the link stays. A chain of links is
// followed as the system does, as far as it does: a loop is left for stat to
// refuse (ELOOP), and a link that the system would not follow is refused
// (EACCES).
QByteArray Resolved(const QByteArray& path, int& error) {
    error = 0;
    QByteArray current = path;
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        struct stat link;
        if (lstat(current.constData(), &link) != 0 || !S_ISLNK(link.st_mode))
            return current;
        if (!MayFollow(current, link)) {
            error = EACCES;
            return current;
        }
        char target[PATH_MAX];
        const ssize_t length = readlink(current.constData(), target, sizeof target);
        if (length <= 0 || length == ssize_t(sizeof target))
            return current;
        QByteArray next(target, length);
        if (!next.startsWith('/'))
            next.prepend(current.left(current.lastIndexOf('/') + 1));
        current = next;
    }
    return current;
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

// As a user may not replace a file that they may not write, as cp does not
// and QSaveFile does not; the folder's write permission alone would let the
// rename through.
int Writable(const QByteArray& path) {
    return faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

bool Pending(int signal) {
    sigset_t pending;
    sigpending(&pending);
    return sigismember(&pending, signal) == 1;
}

} // namespace

int Write(const QByteArray& path, const QByteArray& bytes, std::atomic<TStage>* stage) {
    if (stage && stage->load() == TStage::Cancelled)
        return ECANCELED;
    if (path.isEmpty())
        return ENOENT;
    if (path.contains('\0'))
        return EINVAL;
    int refused = 0;
    const QByteArray target = Resolved(path, refused);
    if (refused != 0)
        return refused;
    struct stat old;
    if (stat(target.constData(), &old) != 0) {
        if (errno != ENOENT)
            return errno;
        return Replace(target, bytes, nullptr, stage);
    }
    if (S_ISDIR(old.st_mode))
        return EISDIR;
    if (!S_ISREG(old.st_mode))
        return WriteInPlace(target, bytes);
    if (const int error = Writable(target); error != 0)
        return error;
    return Replace(target, bytes, &old, stage);
}

bool Cancel(std::atomic<TStage>& stage) {
    TStage open = TStage::Open;
    return stage.compare_exchange_strong(open, TStage::Cancelled) || open == TStage::Cancelled;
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
