#include "sheet/TBackgroundSave.h"

#include "platform/SystemReason.h"
#include "platform/WholeFile.h"
#include "sheet/SheetFile.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QProgressDialog>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// How often the window looks whether the save has ended.
constexpr std::chrono::milliseconds Poll{20};

// One save, shared by the window and its thread: whichever lets go of it
// last frees it, so a thread that the file system holds for good uses
// nothing that the window or the program has freed.
struct TSaveJob {
    TSaveJob(const QString& path, QByteArray pdf)
        : Name(QDir::toNativeSeparators(path)), Path(QFile::encodeName(path)), Pdf(std::move(pdf)) {}

    // The file's name as the user reads it; only the window's thread reads it.
    const QString Name;
    const QByteArray Path;
    const QByteArray Pdf;
    std::atomic<WholeFile::TStage> Stage{WholeFile::TStage::Open};
    // Set by the thread once it is done with everything above and has set
    // the two below.
    std::atomic<bool> Ended{false};
    int Error = 0;
    bool NotAFile = false;
};

// The saves whose Run is waiting for them, on the window's thread only.
std::vector<std::shared_ptr<TSaveJob>>& Followed() {
    static std::vector<std::shared_ptr<TSaveJob>> followed;
    return followed;
}

// Writing into a FIFO waits for a reader, and a device may be as slow as it
// likes. The window writes files; the command line writes into anything, as
// cp does. The look runs on the thread too, since a stat may hang as long as
// a write on a file system that stopped answering.
void Work(TSaveJob& job) {
    struct stat status;
    if (stat(job.Path.constData(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode))
        job.NotAFile = true;
    else
        job.Error = WholeFile::Write(job.Path, job.Pdf, &job.Stage);
    job.Ended.store(true);
}

QString Message(const TSaveJob& job) {
    if (job.NotAFile)
        return QStringLiteral("The settings sheet was not written to \"%1\": it is not a file but a FIFO, a "
                              "device or a socket, which the window does not wait for.\n\n"
                              "To write the sheet into it, use the command line: --sheet \"%1\".")
            .arg(job.Name);
    if (job.Error != 0)
        return SheetFile::Failure(job.Name, SystemReason(job.Error));
    return {};
}

// Window-modal to window and in front of the popup windows, which stay on
// top of it, with a label that shows a file name as the characters it is.
void Prepare(QProgressDialog& dialog, QWidget* window, const QString& text, const QString& button) {
    auto* label = new QLabel(&dialog);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    dialog.setLabel(label);
    dialog.setWindowTitle(QStringLiteral("Save Settings Sheet"));
    dialog.setLabelText(text);
    dialog.setCancelButtonText(button);
    dialog.setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(std::numeric_limits<int>::max());
    dialog.setRange(0, 0);
    dialog.setMinimumWidth(360);
}

// Runs the window's events until the save has ended, the user cancels it
// (however the dialog goes: its Cancel, Escape, its close box, its own
// cancel slot, which hides it without a signal) or closing the window
// cancelled it. Returns whether the user did.
bool Follow(QWidget* window, const TSaveJob& job) {
    QEventLoop loop;
    QProgressDialog* shown = nullptr;
    bool cancelled = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        cancelled = cancelled || (shown && !shown->isVisible());
        if (cancelled || job.Ended.load() || job.Stage.load() == WholeFile::TStage::Cancelled)
            loop.quit();
    });
    poll.start(Poll);
    // A quick save shows nothing; what the user types or clicks meanwhile
    // waits for it to end, while the window goes on painting.
    QTimer show;
    show.setSingleShot(true);
    QObject::connect(&show, &QTimer::timeout, &loop, &QEventLoop::quit);
    show.start(TBackgroundSave::ShowAfter);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (job.Ended.load())
        return false;

    QProgressDialog dialog(window);
    Prepare(dialog, window, QStringLiteral("Saving the settings sheet to \"%1\"...").arg(job.Name),
            QStringLiteral("Cancel"));
    const auto cancel = [&] {
        cancelled = true;
        loop.quit();
    };
    QObject::connect(&dialog, &QProgressDialog::canceled, &loop, cancel);
    QObject::connect(&dialog, &QDialog::rejected, &loop, cancel);
    dialog.show();
    shown = &dialog;
    loop.exec();
    shown = nullptr;
    dialog.hide();
    return cancelled;
}

std::vector<std::shared_ptr<TSaveJob>> StillRunning() {
    std::vector<std::shared_ptr<TSaveJob>> running;
    for (const std::shared_ptr<TSaveJob>& job : Followed())
        if (!job->Ended.load() && job->Stage.load() != WholeFile::TStage::Cancelled)
            running.push_back(job);
    return running;
}

} // namespace

QString TBackgroundSave::Run(QWidget* window, const QString& path, QByteArray pdf) {
    const auto job = std::make_shared<TSaveJob>(path, std::move(pdf));
    try {
        std::thread([job] { Work(*job); }).detach();
    } catch (const std::system_error& error) {
        return SheetFile::Failure(job->Name, SystemReason(error.code().value()));
    }
    Followed().push_back(job);
    const bool cancelled = Follow(window, *job);
    std::erase(Followed(), job);
    // Also where the program ends meanwhile and its loops return: closing
    // the window has then waited for the save or named its file.
    if (cancelled || !job->Ended.load()) {
        if (WholeFile::Cancel(job->Stage))
            return {};
        // The whole file had already begun to take the target's place.
        if (!job->Ended.load())
            return cancelled ? QStringLiteral("Cancel came too late for \"%1\": the settings sheet was whole "
                                              "and was already taking the file's place.")
                                   .arg(job->Name)
                             : QString();
    }
    return Message(*job);
}

QStringList TBackgroundSave::AwaitRunning(QWidget* window, std::chrono::milliseconds wait) {
    std::vector<std::shared_ptr<TSaveJob>> running = StillRunning();
    if (running.empty())
        return {};
    QProgressDialog dialog(window);
    Prepare(dialog, window,
            QStringLiteral("Saving the settings sheet to \"%1\" before the program ends...")
                .arg(running.front()->Name),
            QStringLiteral("Quit Now"));
    QEventLoop loop;
    QObject::connect(&dialog, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
    QObject::connect(&dialog, &QDialog::rejected, &loop, &QEventLoop::quit);
    const Clock::time_point end = Clock::now() + wait;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (StillRunning().empty() || Clock::now() >= end)
            loop.quit();
    });
    poll.start(Poll);
    dialog.show();
    loop.exec();
    dialog.hide();
    QStringList names;
    for (const std::shared_ptr<TSaveJob>& job : StillRunning()) {
        WholeFile::Cancel(job->Stage);
        names << job->Name;
    }
    return names;
}
