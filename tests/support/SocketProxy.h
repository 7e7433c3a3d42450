#pragma once

#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

// A Unix socket of the test's own that passes each connection on to another
// socket, as a network link between a program and its server does, and that
// the test can make slow or break. It runs on a thread of its own, so that a
// program in the test's own process may block on it.
class TSocketProxy {
public:
    explicit TSocketProxy(const QString& upstream);
    ~TSocketProxy();
    TSocketProxy(const TSocketProxy&) = delete;
    TSocketProxy& operator=(const TSocketProxy&) = delete;

    // The socket to connect to.
    QString Path() const;
    // Passes at most bytesPerSecond towards the server on each connection; 0
    // for as fast as it comes.
    void SetRate(int bytesPerSecond) { m_rate = bytesPerSecond; }
    // Breaks the first connection that has carried bytes towards the server,
    // closing both of its ends; later connections pass as before.
    void BreakAfter(qint64 bytes) { m_breakAfter = bytes; }
    // How many connections were broken.
    int Broken() const { return m_broken; }

private:
    struct TLink;
    void Run();
    bool Serve(TLink& link, short fromClient, short fromServer, int rate);
    bool Pass(TLink& link, int rate);

    QTemporaryDir m_folder;
    QString m_upstream;
    int m_listener = -1;
    int m_wake[2] = {-1, -1};
    std::atomic<int> m_rate{0};
    std::atomic<qint64> m_breakAfter{0};
    std::atomic<int> m_broken{0};
    std::thread m_thread;
};
