#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

typedef struct _http_s http_t;

// A print server of the test's own: the system's cupsd with a configuration
// folder of its own, reached through a Unix socket in that folder, so that
// nothing of the machine's printing is touched. Its queues are raw: the
// server keeps each job's file, unchanged, in its spool folder.
// Every function throws std::runtime_error when the server or a tool fails.
class TPrintServer {
public:
    TPrintServer();
    ~TPrintServer();
    TPrintServer(const TPrintServer&) = delete;
    TPrintServer& operator=(const TPrintServer&) = delete;

    // The value of CUPS_SERVER that reaches this server.
    QString Socket() const;
    // Points this process's own print server library, and the programs it
    // starts from now on, at this server.
    void UseFromHere() const;

    // Adds a raw queue that accepts jobs and makes it the default one.
    void AddQueue(const QString& name);
    // Adds a queue described by the PPD file ppd (its text), which the
    // server reports the papers of; the default queue stays as it was.
    void AddQueueWithPpd(const QString& name, const QByteArray& ppd);
    // Takes the queue away, as an administrator deleting a printer does.
    void RemoveQueue(const QString& name);
    // Makes the queue refuse new jobs with reason, or take them again.
    void Reject(const QString& name, const QString& reason);
    void Accept(const QString& name);

    // Stops the server as SIGSTOP does (it takes connections but answers
    // nothing), and lets it go on again.
    void Stop();
    void Continue();

    // The numbers of the server's jobs: all it knows, finished and cancelled
    // ones too, or only those not yet ended ("job-incoming", pending, held,
    // printing). Asked on the server's own socket.
    QList<int> Jobs() const;
    QList<int> ActiveJobs() const;
    // The states of all its jobs, as IPP numbers them (7 is "canceled").
    QList<int> JobStates() const;

    // How many bytes the queue has printed: its device is a file of the
    // server's folder.
    qint64 Printed(const QString& queue) const;

    // The files of the jobs the server has taken, oldest first.
    QStringList JobFiles() const;
    // Waits until the server holds count job files; false when it does not
    // within the time.
    bool WaitForJobs(int count, int timeoutMs = 20000) const;

private:
    // Whether the server takes a request on its socket.
    bool Answers() const;
    void Admin(const QString& tool, const QStringList& arguments) const;
    void WriteConfiguration() const;
    static QString KeptLogFolder();
    void KeepLog() const;
    void MakeServerBin() const;
    QString Output(const QString& queue) const;
    // The number (or, with states, the state) of each job of which.
    QList<int> JobsOf(int which, bool states = false) const;
    void CloseConnection() const;

    QTemporaryDir m_root;
    QProcess m_daemon;
    bool m_stopped = false;
    mutable http_t* m_http = nullptr;
};
