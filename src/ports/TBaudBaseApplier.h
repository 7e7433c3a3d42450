#pragma once

#include "ports/TBaudBaseLauncher.h"

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

// Sets the baud base of ports one after the other through the privileged
// helper, each call its own process, so that the window never waits, or
// has it forget a slot's rule. The first failure ends the run: the ports
// after it are not touched. Each request names the card's PCI slot, which
// the helper holds the device to.
class TBaudBaseApplier : public QObject {
    Q_OBJECT
public:
    enum class TMode {
        Now,  // the helper's "now": set it until the next start
        Keep, // "keep": set it now and write the udev rule for the port's slot
    };
    // failed is empty when every request succeeded; else the device, or the
    // slot whose rule was to be forgotten.
    using TFinished = std::function<void(const QString& failed, const QString& reason)>;

    explicit TBaudBaseApplier(QObject* parent = nullptr);

    // Starts setting baudBase on devices, the ports of the card at slot,
    // with launcher; finished runs once at the end. Only one run at a time.
    void Start(const TBaudBaseLauncher& launcher, const QStringList& devices, int baudBase, TMode mode,
               const QString& slot, TFinished finished);
    // Starts removing the rule for the card at slot, whether or not the card
    // is there.
    void Forget(const TBaudBaseLauncher& launcher, const QString& slot, TFinished finished);
    bool Running() const { return m_process.state() != QProcess::NotRunning || !m_pending.empty(); }

    // The reason told for a helper's exit code and standard error.
    static QString Reason(int exitCode, const QString& errorOutput);

private:
    // One run of the helper: what it acts on, as a failure names it, and its arguments.
    struct TRequest {
        QString Subject;
        QStringList Arguments;
    };
    void Run(const TBaudBaseLauncher& launcher, std::deque<TRequest> requests, TFinished finished);
    void Next();
    void Ended(int exitCode, QProcess::ExitStatus status);
    void FailedToStart(QProcess::ProcessError error);
    void Finish(QString failed, const QString& reason);

    QProcess m_process;
    TBaudBaseLauncher m_launcher;
    std::deque<TRequest> m_pending;
    QString m_current;
    TFinished m_finished;
};
