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

bool SendAll(int fd, const char* data, ssize_t size) {
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        data += sent;
        size -= sent;
    }
    return true;
}

} // namespace

struct TSocketProxy::TLink {
    int Client = -1;
    int Server = -1;
    qint64 Up = 0;
    double Budget = 0;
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
            const bool mayRead = rate == 0 || link.Budget >= 1;
            polled.push_back({link.Client, short(mayRead ? POLLIN : 0), 0});
            polled.push_back({link.Server, POLLIN, 0});
        }
        if (::poll(polled.data(), polled.size(), TickMs) < 0 && errno != EINTR)
            return;
        if (polled[0].revents)
            break;
        for (std::size_t i = 0; i < links.size(); ++i) {
            const short fromClient = polled[2 + 2 * i].revents;
            const short fromServer = polled[3 + 2 * i].revents;
            TLink& link = links[i];
            if ((fromClient && !Pass(link, rate)) || (fromServer && !Pass(link, -1)))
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

// Passes what one end has towards the other: from the client (rate >= 0, the
// proxy's rate) or from the server (rate < 0). False when the link ends.
bool TSocketProxy::Pass(TLink& link, int rate) {
    const bool up = rate >= 0;
    qsizetype room = BufferBytes;
    if (up && rate > 0)
        room = std::clamp<qsizetype>(qsizetype(link.Budget), 1, BufferBytes);
    char buffer[BufferBytes];
    const ssize_t got = ::recv(up ? link.Client : link.Server, buffer, size_t(room), 0);
    if (got <= 0)
        return false;
    if (!SendAll(up ? link.Server : link.Client, buffer, got))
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
