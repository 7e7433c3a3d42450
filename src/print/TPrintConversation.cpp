#include "print/TPrintConversation.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cups/cups.h>
#include <sys/socket.h>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// How much of the PDF goes to the server in one write; the conversation
// hears whether to stop between two.
constexpr qsizetype ChunkBytes = 16 * 1024;
// How long a job that must be cancelled is tried for while the server does
// not answer, and the pause between two tries.
constexpr std::chrono::minutes CancelTries{10};
constexpr std::chrono::seconds CancelPause{1};
constexpr int CancelWaitMs = 5000;

// The system's own words for errno value error, in the user's language, as
// the program's messages quote them. The module links nothing of the
// program, so it has its own copy of this line.
QString SystemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The text without its full stop, as it goes into a sentence.
QString InSentence(const char* text) {
    QString reason = QString::fromUtf8(text).trimmed();
    if (reason.endsWith(u'.'))
        reason.chop(1);
    return reason;
}

// libcups words a failed connection as the system's text for errno, which may
// be 0; that text ("Success") and the server's own "successful" are no reason.
bool SaysNothing(const QString& reason) {
    return reason.isEmpty() || reason == InSentence(std::strerror(0)) ||
           reason == InSentence(ippErrorString(IPP_STATUS_OK));
}

std::mutex& RegistryMutex() {
    static std::mutex mutex;
    return mutex;
}

// Every conversation of the process, for the ones that owe a cancel.
std::vector<std::weak_ptr<TPrintConversation>>& Registry() {
    static std::vector<std::weak_ptr<TPrintConversation>> conversations;
    return conversations;
}

int GiveUpWaiting(http_t*, void*) {
    return 0;
}

bool CancelTaken(ipp_status_t status) {
    // A job that has ended or is gone needs no cancel.
    return status <= IPP_STATUS_OK_EVENTS_COMPLETE || status == IPP_STATUS_ERROR_NOT_POSSIBLE ||
           status == IPP_STATUS_ERROR_NOT_FOUND;
}

} // namespace

TPrintConversation::TPrintConversation(TRequest request)
    : m_request(std::move(request)), m_started(std::chrono::system_clock::now()) {
    m_progress.LastHeard = Clock::now();
    m_progress.Total = m_request.Pdf.size();
}

TPrintConversation::~TPrintConversation() {
    CloseConnection();
}

std::shared_ptr<TPrintConversation> TPrintConversation::Start(TRequest request) {
    auto conversation = std::make_shared<TPrintConversation>(std::move(request));
    {
        const std::lock_guard lock(RegistryMutex());
        auto& registry = Registry();
        registry.erase(std::remove_if(registry.begin(), registry.end(),
                                      [](const auto& entry) { return entry.expired(); }),
                       registry.end());
        registry.push_back(conversation);
    }
    std::thread([conversation] { conversation->Run(); }).detach();
    return conversation;
}

std::vector<std::shared_ptr<TPrintConversation>> TPrintConversation::OwingCancel() {
    std::vector<std::shared_ptr<TPrintConversation>> owing;
    const std::lock_guard lock(RegistryMutex());
    for (const auto& entry : Registry())
        if (const std::shared_ptr<TPrintConversation> conversation = entry.lock();
            conversation && conversation->Progress().CancelOwed)
            owing.push_back(conversation);
    return owing;
}

TPrintConversation::TProgress TPrintConversation::Progress() const {
    const std::lock_guard lock(m_mutex);
    return m_progress;
}

void TPrintConversation::Abandon() {
    const std::lock_guard lock(m_mutex);
    m_abandoned = true;
    // Owed from now on where a job may exist, until the conversation has
    // found that none does or that its cancel is confirmed.
    if (m_progress.Phase >= TPhase::Creating && m_progress.Phase != TPhase::Done)
        m_progress.CancelOwed = true;
    // A call blocked before the job's upload returns at once. From the
    // upload on, the connection stays open until the cancel is confirmed;
    // its blocked call returns within the second of KeepWaiting.
    if (m_socket >= 0 && m_progress.Phase < TPhase::Sending)
        ::shutdown(m_socket, SHUT_RDWR);
}

bool TPrintConversation::Abandoned() const {
    const std::lock_guard lock(m_mutex);
    return m_abandoned;
}

void TPrintConversation::Run() {
    QString failure = Connect();
    for (QString (TPrintConversation::*step)() :
         {&TPrintConversation::CheckQueue, &TPrintConversation::CreateJob, &TPrintConversation::SendDocument,
          &TPrintConversation::Finish, &TPrintConversation::Release}) {
        if (!failure.isEmpty() || Abandoned())
            break;
        failure = (this->*step)();
    }
    const bool jobMayExist = m_job > 0 || m_jobUnanswered;
    const bool taken = failure.isEmpty() && !Abandoned();
    if (taken || !jobMayExist) {
        CloseConnection();
        End(failure, false);
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_progress.Phase = TPhase::Cancelling;
        m_progress.CancelOwed = true;
    }
    // The upload's connection is still open here and its document
    // unfinished: the server has the cancel before it could see its end.
    const bool cancelled = CancelJob(Clock::now() + m_request.Wait);
    CloseConnection();
    End(failure, !cancelled);
    // The window has its answer; the cancel goes on being tried for a server
    // that has stopped answering.
    if (!cancelled && CancelJob(Clock::now() + CancelTries)) {
        const std::lock_guard lock(m_mutex);
        m_progress.CancelOwed = false;
    }
}

void TPrintConversation::End(const QString& failure, bool cancelOwed) {
    const std::lock_guard lock(m_mutex);
    m_progress.Failure = failure;
    m_progress.CancelOwed = cancelOwed;
    m_progress.Phase = TPhase::Done;
}

QString TPrintConversation::Connect() {
    Enter(TPhase::Connecting);
    // Made without connecting, so that a failed connection leaves its reason.
    m_http = httpConnect2(m_request.Server.constData(), m_request.Port, nullptr, AF_UNSPEC,
                          static_cast<http_encryption_t>(m_request.Encryption), 1, 0, nullptr);
    const QString server = QString::fromLocal8Bit(m_request.Server);
    if (!m_http)
        return QStringLiteral("the print server at \"%1\" is unknown").arg(server);
    if (httpReconnect2(m_http, int(m_request.Wait.count()), nullptr) != 0)
        return QStringLiteral("the print server at \"%1\" cannot be reached (%2)")
            .arg(server, SystemReason(httpError(m_http)));
    {
        const std::lock_guard lock(m_mutex);
        m_socket = httpGetFd(m_http);
        if (m_abandoned)
            ::shutdown(m_socket, SHUT_RDWR);
    }
    // Every wait for the server asks, each second, whether to go on waiting.
    httpSetTimeout(m_http, 1.0, &TPrintConversation::KeepWaiting, this);
    Heard(0);
    return {};
}

int TPrintConversation::KeepWaiting(http_t*, void* conversation) {
    return static_cast<TPrintConversation*>(conversation)->Abandoned() ? 0 : 1;
}

// A job sent to a queue that is gone is refused with a bare "not found";
// asking first names the queue's absence in the server's words.
QString TPrintConversation::CheckQueue() {
    Enter(TPhase::Checking);
    cups_dest_t* dest = cupsGetNamedDest(m_http, m_request.Queue.constData(), nullptr);
    const int error = errno;
    if (!dest)
        return Reason(error);
    cupsFreeDests(1, dest);
    Heard(0);
    return {};
}

QString TPrintConversation::CreateJob() {
    Enter(TPhase::Creating);
    int count = 0;
    cups_option_t* options = nullptr;
    if (m_request.Copies > 1)
        count = cupsAddOption("copies", QByteArray::number(m_request.Copies).constData(), count, &options);
    count = cupsAddOption("job-hold-until", "indefinite", count, &options);
    m_job = cupsCreateJob(m_http, m_request.Queue.constData(), m_request.Title.constData(), count, options);
    const int error = errno;
    cupsFreeOptions(count, options);
    // The library's own errors start at "internal": the server never answered.
    m_jobUnanswered = m_job <= 0 && cupsLastError() >= IPP_STATUS_ERROR_INTERNAL;
    if (m_job <= 0)
        return WithStateMessage(Reason(error));
    {
        const std::lock_guard lock(m_mutex);
        m_progress.Job = m_job;
    }
    Heard(0);
    return {};
}

// Send-Document with the document's length announced, as a file is sent:
// a chunked body would end at the first empty chunk the server reads, and a
// connection that breaks off may read as one.
QString TPrintConversation::SendDocument() {
    Enter(TPhase::Sending);
    ipp_t* request = JobRequest(IPP_OP_SEND_DOCUMENT);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr,
                 m_request.Title.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, CUPS_FORMAT_PDF);
    ippAddBoolean(request, IPP_TAG_OPERATION, "last-document", 1);
    const http_status_t status = cupsSendRequest(m_http, request, Resource().constData(),
                                                 ippLength(request) + size_t(m_request.Pdf.size()));
    const int error = errno;
    ippDelete(request);
    if (status != HTTP_STATUS_CONTINUE)
        return Reason(error);
    // The last byte goes only when nobody has abandoned the print meanwhile:
    // without it the server never has the whole document.
    const qsizetype last = std::max<qsizetype>(0, m_request.Pdf.size() - 1);
    if (QString failure = SendBytes(0, last); !failure.isEmpty() || Abandoned())
        return failure;
    return SendBytes(last, m_request.Pdf.size());
}

QString TPrintConversation::SendBytes(qsizetype from, qsizetype to) {
    for (qsizetype sent = from; sent < to;) {
        if (Abandoned())
            return {};
        const qsizetype chunk = std::min(ChunkBytes, to - sent);
        const http_status_t status =
            cupsWriteRequestData(m_http, m_request.Pdf.constData() + sent, size_t(chunk));
        const int error = errno;
        if (status != HTTP_STATUS_CONTINUE)
            return Abandoned() ? QString() : Reason(error);
        sent += chunk;
        Heard(sent);
    }
    return {};
}

QString TPrintConversation::Finish() {
    Enter(TPhase::Finishing);
    ippDelete(cupsGetResponse(m_http, Resource().constData()));
    const int error = errno;
    if (cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE)
        return WithStateMessage(Reason(error));
    Heard(m_request.Pdf.size());
    return {};
}

// The job was made held: it goes to the printer once this is answered.
QString TPrintConversation::Release() {
    Enter(TPhase::Releasing);
    ippDelete(cupsDoRequest(m_http, JobRequest(IPP_OP_RELEASE_JOB), "/jobs/"));
    const int error = errno;
    if (cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE)
        return WithStateMessage(Reason(error));
    Heard(m_request.Pdf.size());
    return {};
}

ipp_t* TPrintConversation::JobRequest(int operation) const {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", m_request.Queue.constData());
    ipp_t* request = ippNewRequest(ipp_op_t(operation));
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", m_job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return request;
}

QByteArray TPrintConversation::Resource() const {
    return "/printers/" + m_request.Queue;
}

QString TPrintConversation::Reason(int errnoAfter) const {
    if (cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
        const QString server = InSentence(cupsLastErrorString());
        if (!SaysNothing(server))
            return server;
    }
    for (const int error : {m_http ? httpError(m_http) : 0, errnoAfter})
        if (error != 0 && !SaysNothing(SystemReason(error)))
            return SystemReason(error);
    const http_status_t status = m_http ? httpGetStatus(m_http) : HTTP_STATUS_ERROR;
    if (status >= HTTP_STATUS_BAD_REQUEST)
        return QStringLiteral("the print server answered %1 (%2)")
            .arg(int(status))
            .arg(InSentence(httpStatus(status)));
    return QStringLiteral("the print server closed the connection without an answer");
}

// The server's refusal names no cause; the queue's state message, which an
// administrator sets when stopping it ("Out of paper"), often does.
QString TPrintConversation::WithStateMessage(const QString& reason) const {
    if (Abandoned())
        return reason;
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", m_request.Queue.constData());
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-state-message");
    ipp_t* response = cupsDoRequest(m_http, request, "/");
    ipp_attribute_t* attribute =
        response ? ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT) : nullptr;
    const QString message =
        attribute ? QString::fromUtf8(ippGetString(attribute, 0, nullptr)).trimmed() : QString();
    ippDelete(response);
    return message.isEmpty() ? reason : QStringLiteral("%1 (%2)").arg(reason, message);
}

// On a connection of its own, tried until the server answers: the job's
// connection may be the one that broke.
bool TPrintConversation::CancelJob(Clock::time_point until) const {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        if (left.count() <= 0)
            return false;
        if (CancelOnce(std::min(left, std::chrono::milliseconds(CancelWaitMs))))
            return true;
        if (until - Clock::now() > CancelPause)
            std::this_thread::sleep_for(CancelPause);
    }
}

bool TPrintConversation::CancelOnce(std::chrono::milliseconds wait) const {
    http_t* http =
        httpConnect2(m_request.Server.constData(), m_request.Port, nullptr, AF_UNSPEC,
                     static_cast<http_encryption_t>(m_request.Encryption), 1, int(wait.count()), nullptr);
    if (!http)
        return false;
    httpSetTimeout(http, double(wait.count()) / 1000.0, GiveUpWaiting, nullptr);
    const bool done = m_job > 0 ? CancelTaken(cupsCancelJob2(http, m_request.Queue.constData(), m_job, 0))
                                : CancelUnanswered(http);
    httpClose(http);
    return done;
}

// The job's number never came back, though the server may have made the job:
// the user's active jobs of this title on the queue, made since the
// conversation began, are this one.
bool TPrintConversation::CancelUnanswered(http_t* http) const {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(http, &jobs, m_request.Queue.constData(), 1, CUPS_WHICHJOBS_ACTIVE);
    if (count < 0)
        return false;
    const time_t since = std::chrono::system_clock::to_time_t(m_started) - 1;
    bool done = true;
    for (int i = 0; i < count; ++i)
        if (m_request.Title == jobs[i].title && jobs[i].creation_time >= since)
            done = CancelTaken(cupsCancelJob2(http, m_request.Queue.constData(), jobs[i].id, 0)) && done;
    cupsFreeJobs(count, jobs);
    return done;
}

void TPrintConversation::Enter(TPhase phase) {
    const std::lock_guard lock(m_mutex);
    m_progress.Phase = phase;
}

void TPrintConversation::Heard(qint64 sent) {
    const std::lock_guard lock(m_mutex);
    m_progress.Sent = sent;
    m_progress.LastHeard = Clock::now();
}

void TPrintConversation::CloseConnection() {
    {
        const std::lock_guard lock(m_mutex);
        m_socket = -1;
    }
    if (m_http)
        httpClose(m_http);
    m_http = nullptr;
}
