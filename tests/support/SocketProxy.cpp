#include "SocketProxy.h"

#include <QByteArray>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int TickMs = 10;
constexpr qsizetype BufferBytes = 64 * 1024;

sockaddr_un Address(const QString& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = path.toLocal8Bit();
    if (bytes.size() >= qsizetype(sizeof address.sun_path))
        throw std::runtime_error("socket path too long: " + bytes.toStdString());
    std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
    return address;
}

// Sends what it can of pending without blocking and keeps the rest. False
// when the other end is gone.
bool SendSome(int fd, QByteArray& pending) {
    while (!pending.isEmpty()) {
        const ssize_t sent =
            ::send(fd, pending.constData(), size_t(pending.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        if (sent <= 0)
            return false;
        pending.remove(0, sent);
    }
    return true;
}

} // namespace

struct TSocketProxy::TLink {
    int Client = -1;
    int Server = -1;
    qint64 Up = 0;
    double Budget = 0;
    // What one end has sent that the other has not yet taken: a server that
    // reads one connection slowly never holds up the others.
    QByteArray ToServer;
    QByteArray ToClient;
    // The client hung up with data still on its way to the server.
    bool ClientGone = false;
    Clock::time_point Refilled = Clock::now();

    void Close() {
        for (int* fd : {&Client, &Server})
            if (*fd >= 0) {
                ::shutdown(*fd, SHUT_RDWR);
                ::close(*fd);
                *fd = -1;
            }
    }
};

TSocketProxy::TSocketProxy(const QString& upstream) : m_upstream(upstream) {
    m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = Address(Path());
    if (m_listener < 0 ||
        ::bind(m_listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 16) != 0 || ::pipe2(m_wake, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("the proxy cannot listen: ") + std::strerror(errno));
    m_thread = std::thread([this] { Run(); });
}

TSocketProxy::~TSocketProxy() {
    const char stop = 0;
    [[maybe_unused]] const ssize_t written = ::write(m_wake[1], &stop, 1);
    m_thread.join();
    for (const int fd : {m_listener, m_wake[0], m_wake[1]})
        ::close(fd);
}

QString TSocketProxy::Path() const {
    return m_folder.filePath(QStringLiteral("proxy.sock"));
}

void TSocketProxy::Run() {
    std::vector<TLink> links;
    for (;;) {
        std::vector<pollfd> polled{{m_wake[0], POLLIN, 0}, {m_listener, POLLIN, 0}};
        const int rate = m_rate;
        for (TLink& link : links) {
            const Clock::time_point now = Clock::now();
            link.Budget = std::min(
                rate / 10.0, link.Budget + rate * std::chrono::duration<double>(now - link.Refilled).count());
            link.Refilled = now;
            const bool mayRead = (rate == 0 || link.Budget >= 1) && link.ToServer.isEmpty();
            // An end is asked for more only once the other has taken what it
            // sent; a client that hung up, only once the server has all of it.
            const bool askClient = !(link.ClientGone && !link.ToServer.isEmpty());
            polled.push_back({askClient ? link.Client : -1,
                              short((mayRead ? POLLIN : 0) | (link.ToClient.isEmpty() ? 0 : POLLOUT)), 0});
            polled.push_back(
                {link.Server,
                 short((link.ToClient.isEmpty() ? POLLIN : 0) | (link.ToServer.isEmpty() ? 0 : POLLOUT)), 0});
        }
        if (::poll(polled.data(), polled.size(), TickMs) < 0 && errno != EINTR)
            return;
        if (polled[0].revents)
            break;
        for (std::size_t i = 0; i < links.size(); ++i) {
            const short fromClient = polled[2 + 2 * i].revents;
            const short fromServer = polled[3 + 2 * i].revents;
            TLink& link = links[i];
            if (!Serve(link, fromClient, fromServer, rate))
                link.Close();
        }
        links.erase(
            std::remove_if(links.begin(), links.end(), [](const TLink& link) { return link.Client < 0; }),
            links.end());
        if (polled[1].revents & POLLIN) {
            TLink link;
            link.Client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            link.Server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const sockaddr_un address = Address(m_upstream);
            if (::connect(link.Server, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
                links.push_back(link);
            else
                link.Close();
        }
    }
    for (TLink& link : links)
        link.Close();
}

// Serves one link's ends by what poll saw on them. False when the link ends.
bool TSocketProxy::Serve(TLink& link, short fromClient, short fromServer, int rate) {
    if ((fromClient & POLLOUT) && !SendSome(link.Client, link.ToClient))
        return false;
    if ((fromServer & POLLOUT) && !SendSome(link.Server, link.ToServer))
        return false;
    const short readable = POLLIN | POLLHUP | POLLERR;
    // A hang-up on an end with data still owed to it ends the link; a client
    // that hung up is read to its end once the server has taken what it sent.
    if ((fromClient & (POLLHUP | POLLERR)) && !link.ToClient.isEmpty())
        return false;
    if ((fromClient & (POLLHUP | POLLERR)) && !link.ToServer.isEmpty())
        link.ClientGone = true;
    if ((fromServer & (POLLHUP | POLLERR)) && !link.ToServer.isEmpty())
        return false;
    if ((fromClient & readable) && link.ToServer.isEmpty() && !Pass(link, rate))
        return false;
    if ((fromServer & readable) && link.ToClient.isEmpty() && !Pass(link, -1))
        return false;
    return true;
}

// Passes what one end has towards the other: from the client (rate >= 0, the
// proxy's rate) or from the server (rate < 0). False when the link ends.
bool TSocketProxy::Pass(TLink& link, int rate) {
    const bool up = rate >= 0;
    qsizetype room = BufferBytes;
    if (up && rate > 0)
        room = std::clamp<qsizetype>(qsizetype(link.Budget), 1, BufferBytes);
    char buffer[BufferBytes];
    const ssize_t got = ::recv(up ? link.Client : link.Server, buffer, size_t(room), MSG_DONTWAIT);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return true;
    if (got <= 0)
        return false;
    QByteArray& pending = up ? link.ToServer : link.ToClient;
    pending.append(buffer, got);
    if (!SendSome(up ? link.Server : link.Client, pending))
        return false;
    if (!up)
        return true;
    link.Budget -= double(got);
    link.Up += got;
    const qint64 breakAfter = m_breakAfter;
    if (breakAfter > 0 && link.Up >= breakAfter && m_broken == 0) {
        ++m_broken;
        return false;
    }
    return true;
}
