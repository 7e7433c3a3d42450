#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

// The UUCP lock file by which programs that use a serial port say so
// (LCK..ttyS4 in /run/lock, holding the user's process ID as ten digits):
// who holds a port, and the test's own lock while it runs.
class TPortLock {
public:
    struct THolder {
        int Pid = 0;
        std::string Program; // the holder's name as the kernel gives it; empty where unknown
        std::string LockFile;
    };

    // The folder of the lock files: SETTINGS_SERIAL_LOCK_DIR where set, else
    // /run/lock.
    static std::string Folder();
    // The lock file's name for a device file: LCK.. and the device's name.
    static std::string FileName(const std::string& device);

    // The living process that holds device's lock; nothing where the port
    // has no lock or the lock's process is gone.
    static std::optional<THolder> Holder(const std::string& device);

    // A process that has the character device rdev open, among those whose
    // open files this user may see; LockFile stays empty.
    static std::optional<THolder> OpenedBy(dev_t rdev);

    // Takes the lock for device where the folder lets this user write and no
    // living process holds it (a stale lock is removed); gives it back on
    // destruction.
    explicit TPortLock(const std::string& device);
    ~TPortLock();
    TPortLock(const TPortLock&) = delete;
    TPortLock& operator=(const TPortLock&) = delete;

    bool Taken() const { return !m_path.empty(); }

private:
    std::string m_path;
};
