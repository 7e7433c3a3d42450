#include "print/TPrintProgress.h"

#include <QEventLoop>
#include <QProgressDialog>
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
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(std::numeric_limits<int>::max());
    dialog.setMinimumWidth(360);
    dialog.hide();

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
    QObject::connect(&dialog, &QProgressDialog::canceled, &loop, [&] {
        conversation->Abandon();
        finish(TEnd::Cancelled);
    });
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
        const TPrintConversation::TProgress progress = conversation->Progress();
        if (progress.Phase == TPrintConversation::TPhase::Done) {
            m_failure = progress.Failure;
            finish(m_failure.isEmpty() ? TEnd::Taken : TEnd::Refused);
        } else if (Clock::now() - progress.LastHeard >= m_wait) {
            conversation->Abandon();
            finish(TEnd::NoAnswer);
        } else if (dialog.isVisible()) {
            Show(dialog, progress);
        }
    });
    show.start(ShowAfter);
    poll.start(Poll);
    loop.exec();
    dialog.hide();
    return end.value_or(TEnd::Cancelled);
}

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
    case TPhase::Done:
        label = QStringLiteral("Waiting for \"%1\" to take the settings sheet...").arg(m_printer);
        break;
    }
    const seconds silent = duration_cast<seconds>(Clock::now() - progress.LastHeard);
    if (silent >= SilenceShown)
        label += QStringLiteral(
                     "\n\nThe print server has not answered for %1 s; the print ends after %2 s without "
                     "an answer.")
                     .arg(silent.count())
                     .arg(std::max<qint64>(1, duration_cast<seconds>(m_wait).count()));
    return label;
}
