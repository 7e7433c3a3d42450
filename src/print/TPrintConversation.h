#pragma once

#include "printmodule/TPrintModule.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

typedef struct _http_s http_t;
typedef struct _ipp_s ipp_t;

// One job's conversation with the print server: the check that the queue
// exists, the job's creation, the upload of its PDF and the server's answer.
// It runs on a thread of its own, since every call of the server's library
// blocks, and the window that started it asks it how far it is. A
// conversation that fails or is abandoned after its job was made cancels that
// job on a connection of its own, so that the server keeps no empty job.
//
// The document goes with its length announced, and its last byte only once
// the conversation has checked that it was not abandoned: the server takes
// a document as whole only when every byte of it arrived, so an upload that
// breaks off or is abandoned can never read as its end. A job that must be
// cancelled is cancelled while its upload's connection is still open and
// unfinished; the upload is closed only after. The job is made held and let
// go to the printer only once the server has taken its whole document and
// the print was not abandoned meanwhile: a server that stops before its
// answer keeps a held job, which the cancel ends unprinted.
class TPrintConversation : public std::enable_shared_from_this<TPrintConversation> {
public:
    struct TRequest {
        QByteArray Server; // as the library names it: a host or a socket's path
        int Port = 0;
        int Encryption = 0;
        QByteArray Queue;
        QByteArray Title;
        QByteArray Pdf;
        int Copies = 1;
        // The longest wait for one answer before the connection is given up.
        std::chrono::milliseconds Wait{TPrintHost::LongestServerWait};
    };

    enum class TPhase { Connecting, Checking, Creating, Sending, Finishing, Releasing, Cancelling, Done };

    struct TProgress {
        TPhase Phase = TPhase::Connecting;
        qint64 Sent = 0;
        qint64 Total = 0;
        // When the server last took bytes or answered.
        std::chrono::steady_clock::time_point LastHeard;
        // Why the job did not go, as the server or the system words it;
        // empty once the server has taken it. Meaningful in TPhase::Done.
        QString Failure;
        // The server's number of the job, once it made one.
        int Job = 0;
        // Whether a job that had to be cancelled may still be on the server:
        // its cancel was not confirmed yet. Tries go on on the conversation's
        // thread while the process runs.
        bool CancelOwed = false;
    };

    // Starts the conversation on a thread of its own.
    static std::shared_ptr<TPrintConversation> Start(TRequest request);

    TProgress Progress() const;
    // The queue the job goes to, as the server names it.
    QString Queue() const { return QString::fromUtf8(m_request.Queue); }
    // Stops waiting for the server: the blocked call returns within a
    // second, and a job that was made is cancelled. The conversation ends in
    // TPhase::Done, with CancelOwed where the server did not confirm it.
    void Abandon();

    // The conversations of this process that owe a cancel: abandoned or
    // failed after their job was made, and not confirmed yet.
    static std::vector<std::shared_ptr<TPrintConversation>> OwingCancel();

    explicit TPrintConversation(TRequest request);
    ~TPrintConversation();
    TPrintConversation(const TPrintConversation&) = delete;
    TPrintConversation& operator=(const TPrintConversation&) = delete;

private:
    void Run();
    // Each returns why the conversation cannot go on, or an empty string.
    QString Connect();
    QString CheckQueue();
    QString CreateJob();
    QString Finish();
    QString Release();
    // A request about the job: its printer, its number and its user.
    ipp_t* JobRequest(int operation) const;
    // Tries to cancel the job until the server confirms it or until ends;
    // returns whether it confirmed.
    bool CancelJob(std::chrono::steady_clock::time_point until) const;
    bool CancelOnce(std::chrono::milliseconds wait) const;
    bool CancelUnanswered(http_t* http) const;
    QString SendDocument();
    QString SendBytes(qsizetype from, qsizetype to);
    QByteArray Resource() const;
    void End(const QString& failure, bool cancelOwed);

    // The reason for the last failed call on the connection: the server's,
    // else the system's (errnoAfter is errno right after the call), else the
    // HTTP status; never "successful".
    QString Reason(int errnoAfter) const;
    QString WithStateMessage(const QString& reason) const;
    void Enter(TPhase phase);
    void Heard(qint64 sent);
    bool Abandoned() const;
    void CloseConnection();
    static int KeepWaiting(http_t* http, void* conversation);

    const TRequest m_request;
    const std::chrono::system_clock::time_point m_started;
    http_t* m_http = nullptr;
    int m_job = 0;
    // Whether the job was asked for and no answer came: it may exist.
    bool m_jobUnanswered = false;

    mutable std::mutex m_mutex;
    int m_socket = -1;
    bool m_abandoned = false;
    TProgress m_progress;
};
