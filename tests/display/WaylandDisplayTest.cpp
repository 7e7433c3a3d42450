/*
 * Checks the app id by running the program as a client of a private compositor and searching its
 * standard error for the request that sets it. The compositor object owns the runtime folder
 * holding the socket, and the test passes that folder and the socket name to the program through
 * its environment. The compositor must be ready before the program starts and must outlive it.
 */
#include "config/SettingsConfig.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// The program on a Wayland compositor that the test starts itself (weston's
// headless backend), on Qt's Wayland plugin: the app id that it gives its
// windows, read from the protocol log of the Wayland client library.
namespace {

const QString SocketName = QStringLiteral("settings-test");

class WestonCompositor {
public:
    WestonCompositor() {
        // The XDG specification wants the runtime directory open to its owner alone, mode 0700.
        QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        m_weston.setProcessEnvironment(environment);
        m_weston.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_weston.start(QStringLiteral("weston"),
                       {QStringLiteral("--backend=headless-backend.so"),
                        QStringLiteral("--socket=") + SocketName, QStringLiteral("--idle-time=0")});
    }
    ~WestonCompositor() {
        // This body runs before the members are destroyed, so the compositor gets up to 10 s to
        // end while its runtime folder still exists.
        m_weston.terminate();
        if (!m_weston.waitForFinished(10000))
            m_weston.kill();
    }

    // Whether the compositor takes clients, waiting up to 20 s for its socket.
    bool Ready() {
        return QTest::qWaitFor([&] { return QFile::exists(QDir(m_runtime.path()).filePath(SocketName)); },
                               20000);
    }
    QString RuntimeDirectory() const { return m_runtime.path(); }

private:
    // Declared before the process so that it is destroyed after it.
    QTemporaryDir m_runtime;
    QProcess m_weston;
};

TEST(WaylandDisplay, TheAppIdIsTheDesktopEntrysName) {
    WestonCompositor weston;
    ASSERT_TRUE(weston.Ready()) << "weston did not start";
    QTemporaryDir home;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without DISPLAY the program has no X server to reach through the inherited environment.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), weston.RuntimeDirectory());
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), SocketName);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    // Makes the Wayland client library print its protocol traffic to standard error, which the
    // loop below reads.
    environment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(SETTINGS_BINARY), {});
    ASSERT_TRUE(program.waitForStarted());

    const QRegularExpression appIdCall(QStringLiteral("set_app_id\\(\"([^\"]*)\"\\)"));
    QByteArray log;
    QRegularExpressionMatch match;
    const bool found = QTest::qWaitFor(
        [&] {
            // Output arrives in pieces that may split the call, so the whole log is kept and
            // searched again each time.
            log += program.readAllStandardError();
            match = appIdCall.match(QString::fromLocal8Bit(log));
            return match.hasMatch() || program.state() == QProcess::NotRunning;
        },
        30000);
    program.terminate();
    if (!program.waitForFinished(10000))
        program.kill();
    // An early exit of the program also ends the wait with found true, so the match is checked as
    // well.
    ASSERT_TRUE(found && match.hasMatch()) << "the program set no app id:\n" << log.right(2000).constData();
    EXPECT_EQ(match.captured(1), QString::fromUtf8(SettingsConfig::AppId));
}

} // namespace
