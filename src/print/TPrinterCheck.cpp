/*
 * Asks the CUPS server for its printers on a detached thread while the caller runs a nested event
 * loop. Ask and the thread share only a mutex-guarded box: the thread fills it once, and Ask polls
 * it until it is filled or the deadline passes.
 */
#include "print/TPrinterCheck.h"

#include <QEventLoop>
#include <QTimer>

#include <cups/cups.h>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// How often the window asks whether the answer came.
constexpr std::chrono::milliseconds Poll{50};

// CUPS calls this when the connection times out; 0 tells it to give up rather than wait on.
int GiveUpWaiting(http_t*, void*) {
    return 0;
}

// The server's queues and the user's instances of them. A server that
// cannot be reached has none.
TPrinterCheck::TPrinters AskServer(std::chrono::milliseconds wait) {
    // A fresh TPrinters says NoAnswer, so None is set before the early return for a failed
    // connection.
    TPrinterCheck::TPrinters printers;
    printers.Answer = TPrinterCheck::TAnswer::None;
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                int(wait.count()), nullptr);
    if (!http)
        return printers;
    httpSetTimeout(http, double(wait.count()) / 1000.0, GiveUpWaiting, nullptr);
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(http, &dests);
    // Read before httpClose frees the connection. It tells a silent server from one without
    // queues.
    const bool unanswered = count <= 0 && httpError(http) == ETIMEDOUT;
    for (int i = 0; i < count; ++i) {
        QString name = QString::fromUtf8(dests[i].name);
        if (dests[i].instance)
            name += u'/' + QString::fromUtf8(dests[i].instance);
        printers.Names << name;
        if (dests[i].is_default)
            printers.Default = name;
    }
    cupsFreeDests(count, dests);
    httpClose(http);
    if (unanswered)
        printers.Answer = TPrinterCheck::TAnswer::NoAnswer;
    else if (!printers.Names.isEmpty())
        printers.Answer = TPrinterCheck::TAnswer::Some;
    return printers;
}

// What the thread hands over, shared with it: it may outlive the wait.
struct TAnswerBox {
    std::mutex Mutex;
    std::optional<TPrinterCheck::TPrinters> Printers;
};

} // namespace

TPrinterCheck::TPrinters TPrinterCheck::Ask(std::chrono::milliseconds wait) {
    const auto box = std::make_shared<TAnswerBox>();
    // The box is captured by value: the thread's share keeps it alive after Ask has returned.
    std::thread([box, wait] {
        TPrinters printers = AskServer(wait);
        const std::lock_guard lock(box->Mutex);
        box->Printers = std::move(printers);
    }).detach();
    const auto answered = [&box] {
        const std::lock_guard lock(box->Mutex);
        return box->Printers.has_value();
    };
    QEventLoop loop;
    QTimer poll;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (answered() || std::chrono::steady_clock::now() >= deadline)
            loop.quit();
    });
    poll.start(Poll);
    if (!answered())
        loop.exec();
    // When the deadline came first the box is empty, and the default TPrinters reports NoAnswer.
    const std::lock_guard lock(box->Mutex);
    return box->Printers.value_or(TPrinters{});
}
