/*
 * Tests a writer that gives a target file either its whole new content or leaves it as it was, and
 * that returns 0 or an errno value. A typical test prepares a temporary folder, writes a large
 * sheet, and then compares the result, the folder's listing and the contents, so that a leftover
 * temporary file is noticed. Links, full disks, FIFOs, devices, sockets and folders each have
 * their own cases. Writes that must drop rights or die by a signal run in a forked child, whose
 * exit status carries the outcome back. A hook called while the temporary file exists lets a test
 * raise a signal or cancel at that moment.
 */
#include "platform/WholeFile.h"
#include "FileSizeLimit.h"
#include "SmallFileSystem.h"
#include "WriteFailure.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <mutex>
#include <ostream>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// About as large as a settings sheet, and different at every offset that a
// lost or repeated block would shift.
QByteArray SheetSizedBytes() {
    QByteArray bytes(424100, '\0');
    // i * 7 alone repeats every 256 bytes, so a whole block could go missing unnoticed. Adding i /
    // 4093 breaks that: offset 0 gives 0, while offset 4096 gives 28672 + 1, which is 1 in the low
    // byte.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7 + i / 4093) & 0xFF);
    return bytes;
}

const QByteArray OldContent = QByteArrayLiteral("previous sheet\n");

QByteArray Contents(const QString& path) {
    QFile file(path);
    // A file that cannot be opened yields a marker text, so it cannot be mistaken for an empty
    // file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void Put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

struct stat Status(const QString& path) {
    struct stat status = {};
    // lstat describes a link itself and not what it points to, which the checks that a link is
    // still a link depend on.
    EXPECT_EQ(lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status;
}

class WholeFileFixture : public ::testing::Test {
protected:
    QString Path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }
    // Hidden entries are listed because a temporary file may have a dot name, and system entries
    // because FIFOs, sockets, devices and dangling links would otherwise be missing.
    QStringList Entries() const {
        return QDir(folder.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }
    static int Write(const QString& path, const QByteArray& bytes) {
        return WholeFile::Write(QFile::encodeName(path), bytes);
    }

    QTemporaryDir folder;
    const QByteArray sheet = SheetSizedBytes();
};

TEST_F(WholeFileFixture, ANewFileHoldsTheBytesWithTheModeTheUmaskGivesAndNothingElseIsLeft) {
    // A new file asks for mode 0666, and the umask 027 takes away group write and all rights of
    // others, which leaves the 0640 expected below.
    const mode_t previous = umask(027);
    const int error = Write(Path("card.pdf"), sheet);
    // The umask belongs to the whole process, so it is put back before an assertion can leave the
    // test.
    umask(previous);
    ASSERT_EQ(error, 0) << SystemReason(error).toStdString();
    EXPECT_EQ(Contents(Path("card.pdf")), sheet);
    EXPECT_EQ(Status(Path("card.pdf")).st_mode & 07777, 0640u);
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("card.pdf")});
}

struct TKeptCase {
    const char* Name;
    mode_t Mode;
};

std::ostream& operator<<(std::ostream& out, const TKeptCase& c) {
    return out << c.Name;
}

class ReplacedFile : public WholeFileFixture, public ::testing::WithParamInterface<TKeptCase> {};

// The new file takes the old one's place with the old one's mode, owner and
// group; a process that may not give a file away keeps it its own.
TEST_P(ReplacedFile, KeepsTheOldFilesModeOwnerAndGroup) {
    const QString path = Path("card.pdf");
    Put(path, OldContent);
    // Only root may give a file to a foreign owner, so owner and group are set and checked only
    // there. The mode is checked in both cases.
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(QFile::encodeName(path).constData(), 1234, 5678), 0);
    }
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), GetParam().Mode), 0);
    const struct stat before = Status(path);

    ASSERT_EQ(Write(path, sheet), 0);
    const struct stat after = Status(path);
    EXPECT_EQ(Contents(path), sheet);
    // The new file is complete before the old one goes, so both exist for a while and cannot have
    // the same inode number.
    EXPECT_NE(after.st_ino, before.st_ino) << "replaced, not written over";
    EXPECT_EQ(after.st_mode & 07777, GetParam().Mode);
    if (root) {
        EXPECT_EQ(after.st_uid, 1234u);
        EXPECT_EQ(after.st_gid, 5678u);
    }
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("card.pdf")});
}

INSTANTIATE_TEST_SUITE_P(Modes, ReplacedFile,
                         ::testing::Values(TKeptCase{"Mode640", 0640}, TKeptCase{"ReadOnly444", 0444},
                                           TKeptCase{"Private600", 0600}, TKeptCase{"Shared664", 0664}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(WholeFileFixture, ALinkToAFileReplacesTheFileAndStaysALink) {
    Put(Path("real.pdf"), OldContent);
    // The target is relative and is resolved from the folder that holds the link.
    ASSERT_EQ(symlink("real.pdf", QFile::encodeName(Path("link.pdf")).constData()), 0);
    ASSERT_EQ(Write(Path("link.pdf"), sheet), 0);
    EXPECT_TRUE(S_ISLNK(Status(Path("link.pdf")).st_mode));
    EXPECT_EQ(Contents(Path("real.pdf")), sheet);
    EXPECT_EQ(Entries(), (QStringList{QStringLiteral("link.pdf"), QStringLiteral("real.pdf")}));
}

// A user with no rights of their own here, for the cases of an ordinary user
// where the tests run as root.
constexpr uid_t Nobody = 65534;

struct TTargetCase {
    const char* Name;
    // Makes what the folder holds before the write.
    std::function<void(const QDir& folder)> Prepare;
    const char* Target;
    // Compared with the exit code of a child process, so it has to fit into 8 bits and must not be
    // 255, which marks a child that failed to drop its rights.
    int Error;
    // What the folder holds after the write, and what must hold for it.
    QStringList After;
    std::function<void(const QDir& folder, const QByteArray& sheet)> Check;
};

std::ostream& operator<<(std::ostream& out, const TTargetCase& c) {
    return out << c.Name;
}

void Link(const QDir& folder, const char* name, const char* target) {
    ASSERT_EQ(symlink(target, QFile::encodeName(folder.filePath(QLatin1String(name))).constData()), 0)
        << name;
}

void ReadOnly(const QDir& folder, const char* name) {
    // The content goes in while the file can still be written; write permission is taken away
    // afterwards.
    Put(folder.filePath(QLatin1String(name)), OldContent);
    ASSERT_EQ(chmod(QFile::encodeName(folder.filePath(QLatin1String(name))).constData(), 0444), 0);
}

QString LinkTarget(const QDir& folder, const char* name) {
    // Gives an absolute path even for a relative link, which is why the checks compare it with
    // folder.filePath and not with the text passed to symlink.
    return QFile::symLinkTarget(folder.filePath(QLatin1String(name)));
}

class Target : public WholeFileFixture, public ::testing::WithParamInterface<TTargetCase> {
protected:
    // The write as an ordinary user does it, in a child process: one that
    // runs as root drops to nobody first, in a folder that nobody may write.
    int WriteAsUser(const QString& path) {
        if (geteuid() == 0) {
            // A temporary folder is open to its owner alone, so as root it has to be widened
            // before nobody can create files in it.
            EXPECT_EQ(chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
        }
        const QByteArray native = QFile::encodeName(path);
        const QByteArray bytes = sheet;
        const pid_t child = fork();
        if (child == 0) {
            // The order matters: the user id goes last, because after setuid the process no longer
            // has the right to change its groups.
            if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0))
                _exit(255);
            // _exit skips destructors, so the child does not remove the temporary folder that the
            // parent still needs. The result of the write travels as the exit code.
            _exit(WholeFile::Write(native, bytes));
        }
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 255) << "the child could not become nobody";
        // A child that was killed gives -1, which matches no expected error.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

// Files as a user expects them after a write: a file they may not write is
// not replaced, and a link is followed to the file it names, which is made
// where it does not exist yet.
TEST_P(Target, IsWrittenOrRefusedAsAUserExpects) {
    const QDir here(folder.path());
    GetParam().Prepare(here);
    // An assertion or a skip inside Prepare leaves only that function, so the test itself has to
    // ask whether it may go on.
    if (HasFatalFailure() || IsSkipped())
        return;
    const int error = WriteAsUser(Path(GetParam().Target));
    EXPECT_EQ(error, GetParam().Error) << SystemReason(error).toStdString();
    QStringList after = GetParam().After;
    // Sorted so that the order in which a table row lists the names does not matter.
    after.sort();
    EXPECT_EQ(Entries(), after);
    GetParam().Check(here, sheet);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Target,
    ::testing::Values(
        TTargetCase{"ReadOnlyFile",
                    [](const QDir& folder) { ReadOnly(folder, "keep.pdf"); },
                    "keep.pdf",
                    EACCES,
                    {QStringLiteral("keep.pdf")},
                    [](const QDir& folder, const QByteArray&) {
                        EXPECT_EQ(Contents(folder.filePath(QStringLiteral("keep.pdf"))), OldContent);
                        EXPECT_EQ(Status(folder.filePath(QStringLiteral("keep.pdf"))).st_mode & 07777, 0444u);
                    }},
        TTargetCase{"ReadOnlyFileThroughALink",
                    [](const QDir& folder) {
                        ReadOnly(folder, "keep.pdf");
                        Link(folder, "link.pdf", "keep.pdf");
                    },
                    "link.pdf",
                    EACCES,
                    {QStringLiteral("keep.pdf"), QStringLiteral("link.pdf")},
                    [](const QDir& folder, const QByteArray&) {
                        EXPECT_EQ(Contents(folder.filePath(QStringLiteral("keep.pdf"))), OldContent);
                    }},
        TTargetCase{"DanglingLink",
                    [](const QDir& folder) { Link(folder, "link.pdf", "made.pdf"); },
                    "link.pdf",
                    0,
                    {QStringLiteral("link.pdf"), QStringLiteral("made.pdf")},
                    [](const QDir& folder, const QByteArray& sheet) {
                        EXPECT_TRUE(S_ISLNK(Status(folder.filePath(QStringLiteral("link.pdf"))).st_mode));
                        EXPECT_EQ(LinkTarget(folder, "link.pdf"),
                                  folder.filePath(QStringLiteral("made.pdf")));
                        EXPECT_EQ(Contents(folder.filePath(QStringLiteral("made.pdf"))), sheet);
                    }},
        TTargetCase{"DanglingChainIntoAFolder",
                    [](const QDir& folder) {
                        ASSERT_TRUE(folder.mkdir(QStringLiteral("sub")));
                        // The write may run as nobody, so the subfolder needs its own open mode
                        // before the file at the end of the chain can be made there.
                        ASSERT_EQ(chmod(QFile::encodeName(folder.filePath(QStringLiteral("sub"))).constData(),
                                        0777),
                                  0);
                        // Two links in a row: first.pdf leads to second.pdf, which leads to
                        // sub/made.pdf. The write has to follow both, make the file at the end and
                        // leave the link in the middle as a link.
                        Link(folder, "first.pdf", "second.pdf");
                        Link(folder, "second.pdf", "sub/made.pdf");
                    },
                    "first.pdf",
                    0,
                    {QStringLiteral("first.pdf"), QStringLiteral("second.pdf"), QStringLiteral("sub")},
                    [](const QDir& folder, const QByteArray& sheet) {
                        EXPECT_EQ(Contents(folder.filePath(QStringLiteral("sub/made.pdf"))), sheet);
                        EXPECT_TRUE(S_ISLNK(Status(folder.filePath(QStringLiteral("second.pdf"))).st_mode));
                    }},
        TTargetCase{"DanglingLinkIntoAMissingFolder",
                    [](const QDir& folder) { Link(folder, "link.pdf", "missing/made.pdf"); },
                    "link.pdf",
                    ENOENT,
                    {QStringLiteral("link.pdf")},
                    [](const QDir&, const QByteArray&) {}},
        TTargetCase{"AnotherUsersLinkInASharedFolder",
                    [](const QDir& folder) {
                        if (geteuid() != 0)
                            GTEST_SKIP() << "needs root to make a link of another user";
                        ASSERT_TRUE(folder.mkdir(QStringLiteral("shared")));
                        const QByteArray shared =
                            QFile::encodeName(folder.filePath(QStringLiteral("shared")));
                        // World-writable with the sticky bit, like /tmp. Linux can refuse to
                        // follow a link in such a folder unless it belongs to the user who follows
                        // it or to the folder's owner.
                        ASSERT_EQ(chmod(shared.constData(), 01777), 0);
                        ASSERT_EQ(symlink("../made.pdf", (shared + "/link.pdf").constData()), 0);
                        // lchown changes the link itself and not its target. Nobody - 1 is neither
                        // the writing user nor root, who owns the folder, so the link is a
                        // stranger's.
                        ASSERT_EQ(lchown((shared + "/link.pdf").constData(), Nobody - 1, Nobody - 1), 0);
                    },
                    "shared/link.pdf",
                    EACCES,
                    {QStringLiteral("shared")},
                    [](const QDir& folder, const QByteArray&) {
                        EXPECT_TRUE(
                            S_ISLNK(Status(folder.filePath(QStringLiteral("shared/link.pdf"))).st_mode));
                    }},
        TTargetCase{"LinkLoop",
                    [](const QDir& folder) {
                        // The two links name each other, so following them never reaches a file
                        // and must end with ELOOP.
                        Link(folder, "a.pdf", "b.pdf");
                        Link(folder, "b.pdf", "a.pdf");
                    },
                    "a.pdf",
                    ELOOP,
                    {QStringLiteral("a.pdf"), QStringLiteral("b.pdf")},
                    [](const QDir& folder, const QByteArray&) {
                        EXPECT_EQ(LinkTarget(folder, "a.pdf"), folder.filePath(QStringLiteral("b.pdf")));
                    }}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TFullCase {
    const char* Name;
    qsizetype Room; // bytes that fit, at most the sheet's size less one
    bool Existing;
};

std::ostream& operator<<(std::ostream& out, const TFullCase& c) {
    return out << c.Name;
}

class NoRoom : public WholeFileFixture, public ::testing::WithParamInterface<TFullCase> {
protected:
    // After a failed write the folder must look as it did before: the old file with its old
    // content, or nothing at all where there was none.
    void ExpectNothingChanged(int error, int expected) {
        EXPECT_EQ(error, expected) << SystemReason(error).toStdString();
        const QString path = Path("keep.pdf");
        if (GetParam().Existing) {
            EXPECT_EQ(Contents(path), OldContent);
            EXPECT_EQ(Entries(), QStringList{QStringLiteral("keep.pdf")});
        } else {
            EXPECT_TRUE(Entries().isEmpty()) << Entries().join(u' ').toStdString();
        }
    }
};

TEST_P(NoRoom, UnderAFileSizeLimitFailsWithEfbigAndLeavesTheFolderAsItWas) {
    if (GetParam().Existing)
        Put(Path("keep.pdf"), OldContent);
    int error = 0;
    {
        // The limit stays below the sheet's size, at most 424099 for 424100 bytes, so even the
        // largest row is one byte short. The old file is written before the limit is set, as a
        // room of 0 would refuse it as well.
        const TFileSizeLimit limit(rlim_t(std::min(GetParam().Room, sheet.size() - 1)));
        error = Write(Path("keep.pdf"), sheet);
    }
    ExpectNothingChanged(error, EFBIG);
}

// A tmpfs of the room given, at least one page, less the old file's page
// where there is one.
TEST_P(NoRoom, OnAFullFileSystemFailsWithEnospcAndLeavesTheFolderAsItWas) {
    // Rounded down to whole 4 KB pages: 106000 bytes are 103 KB and give 100, and 424099 bytes are
    // 414 KB and give 412, still too little for the sheet. A room of 0 is raised to one page.
    const int kilobytes = std::max(4, int(GetParam().Room / 1024) / 4 * 4);
    // Mounted over the test's folder, so the paths below lead into the small file system. As a
    // local it is destroyed before the fixture's folder.
    const TSmallFileSystem disk(folder.path(), kilobytes);
    if (!disk.Mounted())
        GTEST_SKIP() << "no small file system here: " << disk.Refusal().toStdString();
    if (GetParam().Existing)
        Put(Path("keep.pdf"), OldContent);
    ExpectNothingChanged(Write(Path("keep.pdf"), sheet), ENOSPC);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, NoRoom,
    ::testing::Values(TFullCase{"NothingNew", 0, false}, TFullCase{"NothingExisting", 0, true},
                      TFullCase{"OneBlockNew", 4096, false}, TFullCase{"OneBlockExisting", 4096, true},
                      TFullCase{"QuarterNew", 106000, false}, TFullCase{"HalfExisting", 212000, true},
                      TFullCase{"AlmostAllNew", 424099, false}, TFullCase{"AlmostAllExisting", 424099, true}),
    [](const auto& info) { return std::string(info.param.Name); });

// Reads everything from path (a FIFO) until the writer closes it.
QByteArray ReadToEnd(const QString& path) {
    const int descriptor = open(QFile::encodeName(path).constData(), O_RDONLY);
    QByteArray bytes;
    char block[65536];
    // A read of 0 means that the writer has closed its end. An interrupted read is tried again,
    // any other error stops the loop, and a failed open skips it and returns no bytes.
    for (ssize_t got; descriptor >= 0 && (got = read(descriptor, block, sizeof block)) != 0;)
        if (got > 0)
            bytes.append(block, got);
        else if (errno != EINTR)
            break;
    if (descriptor >= 0)
        close(descriptor);
    return bytes;
}

TEST_F(WholeFileFixture, AFifoIsWrittenIntoAndStaysAFifo) {
    const QString path = Path("reader");
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    QByteArray received;
    // Opening a FIFO waits for the other side, so reader and writer need separate threads. The
    // received bytes are looked at only after the join.
    std::thread reader([&] { received = ReadToEnd(path); });
    const int error = Write(path, sheet);
    reader.join();
    EXPECT_EQ(error, 0) << SystemReason(error).toStdString();
    EXPECT_EQ(received, sheet);
    EXPECT_TRUE(S_ISFIFO(Status(path).st_mode));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("reader")});
}

struct TDeviceCase {
    const char* Name;
    unsigned Minor; // of the memory devices, major 1
    int Error;
};

std::ostream& operator<<(std::ostream& out, const TDeviceCase& c) {
    return out << c.Name;
}

class CharacterDevice : public WholeFileFixture, public ::testing::WithParamInterface<TDeviceCase> {};

// Copies of /dev/null and /dev/full made here: the one takes the bytes, the
// other refuses them as a full disk; both stay devices.
TEST_P(CharacterDevice, IsWrittenIntoAndStaysADevice) {
    const QString path = Path("device");
    // Making a device node needs special rights, so the test is skipped where they are missing.
    if (mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600, makedev(1, GetParam().Minor)) != 0)
        GTEST_SKIP() << "mknod: " << SystemReason(errno).toStdString();
    // A node can be made and still not be usable, for example on a file system mounted without
    // devices. Opening it first tells that apart from a failure of the writer.
    if (const int probe = open(QFile::encodeName(path).constData(), O_WRONLY); probe >= 0)
        close(probe);
    else
        GTEST_SKIP() << "devices cannot be opened here: " << SystemReason(errno).toStdString();
    const int error = Write(path, sheet);
    EXPECT_EQ(error, GetParam().Error) << SystemReason(error).toStdString();
    const struct stat after = Status(path);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    // The device number must be unchanged too; a different device put in its place would still
    // pass the type check above.
    EXPECT_EQ(after.st_rdev, makedev(1, GetParam().Minor));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("device")});
}

INSTANTIATE_TEST_SUITE_P(Devices, CharacterDevice,
                         ::testing::Values(TDeviceCase{"Null", 3, 0}, TDeviceCase{"Full", 7, ENOSPC}),
                         [](const auto& info) { return std::string(info.param.Name); });

// As cp does: a socket cannot be opened, and stays what it was.
TEST_F(WholeFileFixture, ASocketIsRefusedAndStaysASocket) {
    const QString path = Path("socket");
    const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    // sun_path is a short fixed array. The strict comparison keeps one byte free, and the zeroed
    // address supplies the closing zero there.
    ASSERT_LT(std::size_t(native.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, native.constData(), std::size_t(native.size()));
    // Binding is what creates the socket's entry in the folder. It stays there after the
    // descriptor is closed.
    ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(Write(path, sheet), ENXIO);
    close(listening);
    EXPECT_TRUE(S_ISSOCK(Status(path).st_mode));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("socket")});
}

TEST_F(WholeFileFixture, AFolderIsRefusedAndKeepsItsContents) {
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("old")));
    Put(Path("old/notes.txt"), OldContent);
    EXPECT_EQ(Write(Path("old"), sheet), EISDIR);
    EXPECT_EQ(Contents(Path("old/notes.txt")), OldContent);
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("old")});
}

TEST(WholeFileWriteAll, APipeWhoseReaderLeftIsEpipeAndNoSignalIsLeftPending) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // With the only reading end closed, the first write to the pipe must fail.
    close(ends[0]);
    // By default SIGPIPE would end the process here, so getting EPIPE back at all shows that the
    // writer holds the signal off.
    EXPECT_EQ(WholeFile::WriteAll(ends[1], SheetSizedBytes()), EPIPE);
    close(ends[1]);
    sigset_t pending;
    sigpending(&pending);
    // A blocked signal stays pending and would strike once it is unblocked, so the writer has to
    // take it away as well as block it.
    EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
}

TEST(WholeFileWriteAll, APipeWithAReaderGetsEveryByte) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    QByteArray received;
    // The sheet is larger than a pipe's usual buffer, so the write can finish only while someone
    // is reading.
    std::thread reader([&] {
        char block[65536];
        for (ssize_t got; (got = read(ends[0], block, sizeof block)) > 0;)
            received.append(block, got);
    });
    const QByteArray sheet = SheetSizedBytes();
    EXPECT_EQ(WholeFile::WriteAll(ends[1], sheet), 0);
    // Closing the writing end is what ends the reader's loop; joining before this would wait
    // forever.
    close(ends[1]);
    reader.join();
    close(ends[0]);
    EXPECT_EQ(received, sheet);
}

struct TSignalCase {
    const char* Name;
    int Signal;
    bool Existing;
};

std::ostream& operator<<(std::ostream& out, const TSignalCase& c) {
    return out << c.Name;
}

class Interrupted : public WholeFileFixture, public ::testing::WithParamInterface<TSignalCase> {};

// The signal comes while the temporary file exists, as a user's Ctrl+C or a
// kill would during the write. The writer always names its temporary file
// (it never relies on O_TMPFILE), so this is the case of a file system
// without O_TMPFILE. The process ends by the signal, as it would without
// the writer, and leaves only what was there before.
TEST_P(Interrupted, EndsByTheSignalAndLeavesNoTemporaryFile) {
    const QString path = Path("keep.pdf");
    if (GetParam().Existing)
        Put(path, OldContent);
    const QStringList before = Entries();
    const QByteArray native = QFile::encodeName(path);
    const QByteArray sheet = this->sheet;
    const int signalNumber = GetParam().Signal;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Some of the signals dump core by default; none is wanted here.
        const rlimit noCore = {0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        bool sawTemporary = false;
        // Set after the fork, so it applies to the child alone and the parent's later writes are
        // not affected.
        WholeFile::SetTemporaryFileHook([&] {
            // Counts hidden files too, and raises the signal only if there is one file more than
            // before the write. Otherwise the test could pass without a temporary file ever having
            // existed.
            sawTemporary = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size() > before.size();
            if (sawTemporary)
                raise(signalNumber);
        });
        WholeFile::Write(native, sheet);
        // Reached only if the signal did not end the process: 2 means it was raised and survived,
        // 3 that no temporary file was seen.
        _exit(sawTemporary ? 2 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "ended with exit code " << WEXITSTATUS(status)
                                     << " (3: no temporary file was made)";
    EXPECT_EQ(WTERMSIG(status), signalNumber);
    EXPECT_EQ(Entries(), before);
    if (GetParam().Existing) {
        EXPECT_EQ(Contents(path), OldContent);
    }
}

// Besides the signals a user or another process sends, the table has SIGPIPE and SIGXFSZ, which a
// write can cause itself, and a real-time signal. SIGKILL cannot be handled, so no cleanup could
// be expected for it.
INSTANTIATE_TEST_SUITE_P(Signals, Interrupted,
                         ::testing::Values(TSignalCase{"SigtermNew", SIGTERM, false},
                                           TSignalCase{"SigtermExisting", SIGTERM, true},
                                           TSignalCase{"SigintNew", SIGINT, false},
                                           TSignalCase{"SighupExisting", SIGHUP, true},
                                           TSignalCase{"SigquitNew", SIGQUIT, false},
                                           TSignalCase{"Sigusr1Existing", SIGUSR1, true},
                                           TSignalCase{"SigalrmNew", SIGALRM, false},
                                           TSignalCase{"SigpipeExisting", SIGPIPE, true},
                                           TSignalCase{"SigxfszNew", SIGXFSZ, false},
                                           TSignalCase{"SigabrtExisting", SIGABRT, true},
                                           TSignalCase{"SigrtminNew", SIGRTMIN, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

struct TCancelCase {
    const char* Name;
    bool Existing;
};

std::ostream& operator<<(std::ostream& out, const TCancelCase& c) {
    return out << c.Name;
}

class CancelledWrite : public WholeFileFixture, public ::testing::WithParamInterface<TCancelCase> {};

// A cancel that comes while the temporary file is being written, as the
// window's Cancel does from its own thread: the write ends with ECANCELED and
// leaves the folder as it was. A cancel after the write is too late and
// says so.
TEST_P(CancelledWrite, NeverReplacesTheTargetAndLeavesNoTemporaryFile) {
    const QString path = Path("keep.pdf");
    if (GetParam().Existing)
        Put(path, OldContent);
    const QStringList before = Entries();
    std::atomic<WholeFile::TStage> stage{WholeFile::TStage::Open};
    bool cancelled = false;
    // Cancels from inside the write, on the same thread, which fixes the moment: the temporary
    // file exists and the target is still untouched.
    WholeFile::SetTemporaryFileHook([&] { cancelled = WholeFile::Cancel(stage); });
    EXPECT_EQ(WholeFile::Write(QFile::encodeName(path), sheet, &stage), ECANCELED);
    // The hook refers to locals of this test and would otherwise still be called by the writes
    // below.
    WholeFile::SetTemporaryFileHook(nullptr);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(Entries(), before);
    if (GetParam().Existing) {
        EXPECT_EQ(Contents(path), OldContent);
    }
    // The stage keeps the cancel, so another write with the same stage is refused too. Each new
    // attempt needs a stage that starts at Open, like late below.
    EXPECT_EQ(WholeFile::Write(QFile::encodeName(path), sheet, &stage), ECANCELED) << "cancelled for good";

    std::atomic<WholeFile::TStage> late{WholeFile::TStage::Open};
    ASSERT_EQ(WholeFile::Write(QFile::encodeName(path), sheet, &late), 0);
    // The write has already finished, so Cancel returns false and the new content stays.
    EXPECT_FALSE(WholeFile::Cancel(late));
    EXPECT_EQ(Contents(path), sheet);
}

INSTANTIATE_TEST_SUITE_P(Targets, CancelledWrite,
                         ::testing::Values(TCancelCase{"New", false}, TCancelCase{"Existing", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// One write is held on a thread of its own, as on a file system that stopped
// answering, while another runs and a signal ends the process: both
// temporary files go, and both old files stay as they were.
TEST_F(WholeFileFixture, ASignalRemovesTheTemporaryFileOfEveryWriteThatRuns) {
    const QString held = Path("held.pdf");
    const QString other = Path("other.pdf");
    Put(held, OldContent);
    Put(other, OldContent);
    const QStringList before = Entries();
    const QByteArray sheet = this->sheet;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::mutex mutex;
        std::condition_variable changed;
        int temporaries = 0;
        WholeFile::SetTemporaryFileHook([&] {
            // Both writes enter this hook from their own threads; the mutex guards the counter
            // they share.
            std::unique_lock lock(mutex);
            ++temporaries;
            changed.notify_all();
            // The first write to arrive waits for a condition that never comes true. Waiting
            // releases the mutex, so the second write can still enter the hook.
            if (temporaries == 1) {
                // The held write: never goes on.
                changed.wait(lock, [] { return false; });
            }
            // Two old files plus two temporary ones make four, so the signal is raised only while
            // both writes have a file to clean up.
            if (QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size() == before.size() + 2)
                raise(SIGTERM);
        });
        // Detached because this thread never finishes and could not be joined; it ends with the
        // process.
        std::thread([&] { WholeFile::Write(QFile::encodeName(held), sheet); }).detach();
        {
            std::unique_lock lock(mutex);
            // Waits until the first write is inside the hook, so that the held one is surely
            // held.pdf. The predicate also covers a notification sent before this wait began.
            changed.wait(lock, [&] { return temporaries == 1; });
        }
        WholeFile::Write(QFile::encodeName(other), sheet);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "ended with exit code " << WEXITSTATUS(status)
                                     << " (3: the two temporary files were not there at once)";
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(Contents(held), OldContent);
    EXPECT_EQ(Contents(other), OldContent);
}

// The handlers live only as long as the write: afterwards the signals mean
// what they meant before.
TEST_F(WholeFileFixture, LeavesTheSignalsAsTheyWere) {
    // SIGHUP is ignored beforehand while SIGTERM keeps its default, so the test sees two different
    // settings restored and not just a reset to the default.
    const sighandler_t previous = signal(SIGHUP, SIG_IGN);
    ASSERT_EQ(Write(Path("card.pdf"), sheet), 0);
    struct sigaction hangUp = {};
    struct sigaction terminate = {};
    // With no new action given, sigaction only reports the current one.
    sigaction(SIGHUP, nullptr, &hangUp);
    sigaction(SIGTERM, nullptr, &terminate);
    // Put back before the checks, so the rest of the test run does not go on ignoring SIGHUP.
    signal(SIGHUP, previous);
    EXPECT_EQ(hangUp.sa_handler, SIG_IGN);
    EXPECT_EQ(terminate.sa_handler, SIG_DFL);
}

} // namespace
