#pragma once

#include "print/TPrintConversation.h"

#include <QString>

#include <chrono>
#include <memory>
#include <vector>

class QProgressDialog;
class QWidget;

// Follows a conversation with the print server while the window goes on: a
// progress dialog with Cancel, window-modal to the window, once the print
// takes longer than a moment, and the end of the wait once the server has
// said nothing for the longest wait. However the dialog goes (its Cancel,
// Escape, its close box), the print is cancelled, and the dialog stays, saying
// so, until the server has confirmed the cancel or the wait is over.
class TPrintProgress {
public:
    enum class TEnd { Taken, Refused, NoAnswer, Cancelled };

    // How long a print runs before its progress shows.
    static constexpr std::chrono::milliseconds ShowAfter{500};

    TPrintProgress(QWidget* window, QString printer, std::chrono::milliseconds wait);

    // Waits until no conversation owes a cancel any more, at most wait, with
    // a progress dialog that says so and lets the user end the wait. Returns
    // the conversations that still owe one.
    static std::vector<std::shared_ptr<TPrintConversation>> AwaitCancels(QWidget* window,
                                                                         std::chrono::milliseconds wait);

    // Runs until the conversation ends, the wait is over or the user cancels.
    TEnd Follow(const std::shared_ptr<TPrintConversation>& conversation);
    // The server's or the system's reason, once Follow has returned Refused.
    const QString& Failure() const { return m_failure; }
    // Once Follow has returned: the server's number of the job, 0 where none
    // came back, and whether a job may be left on the server because its
    // cancel was not confirmed.
    int Job() const { return m_job; }
    bool CancelOwed() const { return m_cancelOwed; }

private:
    void Show(QProgressDialog& dialog, const TPrintConversation::TProgress& progress) const;
    QString Label(const TPrintConversation::TProgress& progress) const;
    void Ended(const TPrintConversation::TProgress& progress, bool cancelOwed);

    QWidget* m_window;
    QString m_printer;
    std::chrono::milliseconds m_wait;
    QString m_failure;
    int m_job = 0;
    bool m_cancelOwed = false;
    bool m_cancelling = false;
};
