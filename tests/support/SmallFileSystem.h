#pragma once

#include <QString>

// A file system of a few kilobytes over a folder, so that a test can fill
// the disk: a tmpfs of that size, mounted in a mount namespace of the test
// process's own (the processes it starts see it too, nothing outside does).
// Where the machine refuses (no privilege to mount), Mounted() is false and
// Refusal() says why.
class TSmallFileSystem {
public:
    TSmallFileSystem(const QString& folder, int kilobytes);
    ~TSmallFileSystem();
    TSmallFileSystem(const TSmallFileSystem&) = delete;
    TSmallFileSystem& operator=(const TSmallFileSystem&) = delete;

    bool Mounted() const { return m_mounted; }
    const QString& Refusal() const { return m_refusal; }

private:
    QString m_folder;
    bool m_mounted = false;
    QString m_refusal;
};
