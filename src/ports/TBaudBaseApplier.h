#pragma once

#include "ports/TBaudBaseLauncher.h"

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

// Sets the baud base of ports one after the other through the privileged
// helper, each call its own process, so that the window never waits. The
// first failure ends the run: the ports after it are not touched.
class TBaudBaseApplier : public QObject {
    Q_OBJECT
public:
    enum class TMode {
        Now,  // the helper's "now": set it until the next start
        Keep, // "keep": set it now and write the udev rule for the port's slot
    };
    // failedDevice is empty when every port was set.
    using TFinished = std::function<void(const QString& failedDevice, const QString& reason)>;

    explicit TBaudBaseApplier(QObject* parent = nullptr);

    // Starts setting baudBase on devices with launcher; finished runs once at
    // the end. Only one run at a time.
    void Start(const TBaudBaseLauncher& launcher, const QStringList& devices, int baudBase, TMode mode,
               TFinished finished);
    bool Running() const { return m_process.state() != QProcess::NotRunning || !m_pending.empty(); }

    // The reason told for a helper's exit code and standard error.
    static QString Reason(int exitCode, const QString& errorOutput);

private:
    void Next();
    void Ended(int exitCode, QProcess::ExitStatus status);
    void FailedToStart(QProcess::ProcessError error);
    void Finish(QString failedDevice, const QString& reason);

    QProcess m_process;
    TBaudBaseLauncher m_launcher;
    std::deque<QString> m_pending;
    QString m_current;
    int m_baudBase = 0;
    TMode m_mode = TMode::Now;
    TFinished m_finished;
};
