/*
 * Mounts a tmpfs over a folder inside a private mount namespace and detaches it again. The first
 * step that fails leaves its error text as the refusal and skips the rest.
 */
#include "SmallFileSystem.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>

namespace {

// Once per process: a mount namespace of its own, whose mounts do not
// propagate to the machine's.
QString PrivateMountNamespace() {
    // The static runs the lambda once: later objects reuse its namespace or its refusal.
    static const QString refusal = []() -> QString {
        if (unshare(CLONE_NEWNS) != 0)
            return QStringLiteral("unshare: ") + QString::fromLocal8Bit(std::strerror(errno));
        // A new namespace can still share mount propagation with the old one; without this the
        // tmpfs could appear outside the process.
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return QStringLiteral("mount --make-rprivate /: ") + QString::fromLocal8Bit(std::strerror(errno));
        return QString();
    }();
    return refusal;
}

} // namespace

TSmallFileSystem::TSmallFileSystem(const QString& folder, int kilobytes) : m_folder(folder) {
    m_refusal = PrivateMountNamespace();
    if (!m_refusal.isEmpty())
        return;
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0700";
    if (mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
              options.constData()) != 0) {
        m_refusal = QStringLiteral("mount -t tmpfs: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    m_mounted = true;
}

TSmallFileSystem::~TSmallFileSystem() {
    // MNT_DETACH takes the mount away even while files in it are open.
    if (m_mounted)
        umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}
