/*
 * Waits on a print conversation without blocking the window, by polling it from a timer inside a
 * nested event loop. Follow reads one progress snapshot every 50 ms, decides from it whether the
 * print has ended and how, and has Ended keep the results for the accessors before the loop quits.
 * Show and Label turn a snapshot into the bar and its text; they read m_cancelling, which Follow
 * sets, so the text changes as soon as a cancel is asked for. AwaitCancels needs no object: it
 * polls the list of conversations that still owe a cancel.
 */
#include "print/TPrintProgress.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <optional>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::duration_cast;
using std::chrono::seconds;

// How often the window asks the conversation how far it is.
constexpr std::chrono::milliseconds Poll{50};
// How long the server may be silent before the dialog says so.
constexpr seconds SilenceShown{1};

// Rounds up, so a started kilobyte counts: 0 gives 0, 1 and 1024 give 1, 1025 gives 2.
int Kilobytes(qint64 bytes) {
    return int((bytes + 1023) / 1024);
}

} // namespace

TPrintProgress::TPrintProgress(QWidget* window, QString printer, std::chrono::milliseconds wait)
    : m_window(window), m_printer(std::move(printer)), m_wait(wait) {}

TPrintProgress::TEnd TPrintProgress::Follow(const std::shared_ptr<TPrintConversation>& conversation) {
    QProgressDialog dialog(m_window);
    dialog.setWindowTitle(QStringLiteral("Print Settings Sheet"));
    dialog.setCancelButtonText(QStringLiteral("Cancel"));
    // Modal to the main window and in front of the popup windows, which stay
    // on top of it; shown by the timer below, not by the dialog's own guess.
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    // Reaching the maximum would otherwise reset and hide the dialog, although the server still
    // has to take the job after the last byte.
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(std::numeric_limits<int>::max());
    dialog.setMinimumWidth(360);
    dialog.hide();

    // Context of the connections below. Declared after the dialog, it is destroyed first and takes
    // them down, so the dialog's destruction reaches none of the lambdas.
    QEventLoop loop;
    std::optional<TEnd> end;
    // The first end counts: the dialog's own event processing may deliver
    // another before the loop returns.
    const auto finish = [&](TEnd how) {
        if (end)
            return;
        end = how;
        loop.quit();
    };
    // A second Follow on the same object would otherwise start out as cancelled.
    m_cancelling = false;
    // Read only while m_cancelling is true, so it needs no starting value.
    Clock::time_point cancelAsked;
    // The button and Escape on the active dialog cancel; Escape on an
    // inactive one and the close box reject it. Each cancels the print.
    const auto cancel = [&] {
        // One gesture may raise both signals; a second pass would set cancelAsked anew and
        // lengthen the wait.
        if (m_cancelling || end)
            return;
        m_cancelling = true;
        cancelAsked = Clock::now();
        // This does not end the loop: the poll below goes on until the conversation is done or
        // m_wait has passed since the cancel.
        conversation->Abandon();
        // QProgressDialog gives no access to its own cancel button, hence the search among its
        // children.
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            button->setEnabled(false);
        Show(dialog, conversation->Progress());
    };
    QObject::connect(&dialog, &QProgressDialog::canceled, &loop, cancel);
    QObject::connect(&dialog, &QDialog::rejected, &loop, cancel);
    // A print that ends within ShowAfter never shows a dialog, as the loop has returned before
    // this fires.
    QTimer show;
    show.setSingleShot(true);
    QObject::connect(&show, &QTimer::timeout, &dialog, [&] {
        Show(dialog, conversation->Progress());
        dialog.show();
    });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (end)
            return;
        // The tests below run in order on this one snapshot. Done comes first, so a conversation
        // that has finished counts with its real result even if the wait ran out in the same tick.
        const TPrintConversation::TProgress progress = conversation->Progress();
        const Clock::time_point now = Clock::now();
        if (progress.Phase == TPrintConversation::TPhase::Done) {
            // Must precede finish, since the choice between Taken and Refused reads the m_failure
            // set here. After a cancel the end is Cancelled, whatever the conversation reports.
            Ended(progress, progress.CancelOwed);
            finish(m_cancelling ? TEnd::Cancelled : m_failure.isEmpty() ? TEnd::Taken : TEnd::Refused);
        } else if (m_cancelling && now - cancelAsked >= m_wait) {
            // Without a confirmed end, the phase decides: from Creating on a job may exist on the
            // server, so its cancel counts as owed. This relies on the order of the values in
            // TPhase.
            Ended(progress, progress.Phase >= TPrintConversation::TPhase::Creating);
            finish(TEnd::Cancelled);
        } else if (!m_cancelling && now - progress.LastHeard >= m_wait) {
            // Silence is measured from LastHeard, so each word from the server moves the limit on,
            // and a slow print that keeps answering does not end here.
            conversation->Abandon();
            Ended(progress, progress.Phase >= TPrintConversation::TPhase::Creating);
            finish(TEnd::NoAnswer);
        } else if (dialog.isVisible()) {
            Show(dialog, progress);
        } else if (m_cancelling && now - cancelAsked >= ShowAfter) {
            // A rejected dialog hid itself; a cancel that takes its time shows.
            Show(dialog, progress);
            dialog.show();
        }
    });
    show.start(ShowAfter);
    poll.start(Poll);
    loop.exec();
    dialog.hide();
    // The loop can also stop without finish, as when the application quits; that counts as
    // cancelled.
    return end.value_or(TEnd::Cancelled);
}

std::vector<std::shared_ptr<TPrintConversation>>
TPrintProgress::AwaitCancels(QWidget* window, std::chrono::milliseconds wait) {
    std::vector<std::shared_ptr<TPrintConversation>> owing = TPrintConversation::OwingCancel();
    if (owing.empty())
        return owing;
    QProgressDialog dialog(window);
    dialog.setWindowTitle(QStringLiteral("Print Settings Sheet"));
    dialog.setLabelText(QStringLiteral("Cancelling the print on \"%1\" on the print server before the "
                                       "program ends...")
                            .arg(owing.front()->Queue()));
    dialog.setCancelButtonText(QStringLiteral("Quit Now"));
    // Without a window there is no parent to block, so the dialog blocks the whole application
    // instead.
    dialog.setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setRange(0, 0);
    dialog.setMinimumWidth(360);
    QEventLoop loop;
    QObject::connect(&dialog, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
    QObject::connect(&dialog, &QDialog::rejected, &loop, &QEventLoop::quit);
    // A fixed end for all the cancels together; progress on one of them does not extend it.
    const Clock::time_point end = Clock::now() + wait;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        owing = TPrintConversation::OwingCancel();
        if (owing.empty() || Clock::now() >= end)
            loop.quit();
    });
    poll.start(Poll);
    dialog.show();
    loop.exec();
    dialog.hide();
    // Asked afresh, because the button can end the loop between two polls, when owing may be out
    // of date.
    return TPrintConversation::OwingCancel();
}

void TPrintProgress::Ended(const TPrintConversation::TProgress& progress, bool cancelOwed) {
    m_failure = progress.Failure;
    m_job = progress.Job;
    m_cancelOwed = cancelOwed;
}

// The bar counts in whole kilobytes: 2500 of 5000 bytes stands at 3 of 5. On a modal dialog
// setValue processes events, so the poll or a cancel may run inside this call; unchanged values
// are therefore not set again.
void TPrintProgress::Show(QProgressDialog& dialog, const TPrintConversation::TProgress& progress) const {
    dialog.setLabelText(Label(progress));
    const bool sending = progress.Phase >= TPrintConversation::TPhase::Sending && progress.Total > 0;
    // A busy bar until bytes go out.
    const int maximum = sending ? Kilobytes(progress.Total) : 0;
    if (dialog.maximum() != maximum)
        dialog.setRange(0, maximum);
    if (sending && dialog.value() != Kilobytes(progress.Sent))
        dialog.setValue(Kilobytes(progress.Sent));
}

QString TPrintProgress::Label(const TPrintConversation::TProgress& progress) const {
    using TPhase = TPrintConversation::TPhase;
    QString label;
    // Returning here also keeps the notice of silence off the cancel's text.
    if (m_cancelling || progress.Phase == TPrintConversation::TPhase::Cancelling)
        return QStringLiteral("Cancelling the print on \"%1\"...").arg(m_printer);
    switch (progress.Phase) {
    case TPhase::Connecting:
    case TPhase::Checking:
    case TPhase::Creating:
        label = QStringLiteral("Asking the print server for \"%1\"...").arg(m_printer);
        break;
    case TPhase::Sending:
        label = QStringLiteral("Sending the settings sheet to \"%1\": %2 of %3 kB...")
                    .arg(m_printer)
                    .arg(Kilobytes(progress.Sent))
                    .arg(Kilobytes(progress.Total));
        break;
    case TPhase::Finishing:
    case TPhase::Releasing:
    case TPhase::Cancelling:
    case TPhase::Done:
        label = QStringLiteral("Waiting for \"%1\" to take the settings sheet...").arg(m_printer);
        break;
    }
    // Cut to whole seconds: 1.9 s of silence reads as 1 s. The limit is shown as at least 1, so a
    // wait below a second does not read as 0 s.
    const seconds silent = duration_cast<seconds>(Clock::now() - progress.LastHeard);
    if (silent >= SilenceShown)
        label += QStringLiteral(
                     "\n\nThe print server has not answered for %1 s; the print ends after %2 s without "
                     "an answer.")
                     .arg(silent.count())
                     .arg(std::max<qint64>(1, duration_cast<seconds>(m_wait).count()));
    return label;
}
