#include "print/TPrinterCheck.h"

#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <cups/cups.h>
#include <memory>
#include <thread>

namespace {

// How often the window asks whether the answer came.
constexpr std::chrono::milliseconds Poll{50};

int GiveUpWaiting(http_t*, void*) {
    return 0;
}

// As Qt's list of printers has it: the server's queues and the user's
// instances of them. A server that cannot be reached has none.
TPrinterCheck::TAnswer AskServer(std::chrono::milliseconds wait) {
    http_t* http =
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, int(wait.count()), nullptr);
    if (!http)
        return TPrinterCheck::TAnswer::None;
    httpSetTimeout(http, double(wait.count()) / 1000.0, GiveUpWaiting, nullptr);
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(http, &dests);
    const bool unanswered = count <= 0 && httpError(http) == ETIMEDOUT;
    cupsFreeDests(count, dests);
    httpClose(http);
    if (unanswered)
        return TPrinterCheck::TAnswer::NoAnswer;
    return count > 0 ? TPrinterCheck::TAnswer::Some : TPrinterCheck::TAnswer::None;
}

} // namespace

TPrinterCheck::TAnswer TPrinterCheck::Ask(std::chrono::milliseconds wait) {
    // Shared with the thread, which may outlive this call.
    const auto answer = std::make_shared<std::atomic<int>>(-1);
    std::thread([answer, wait] { *answer = int(AskServer(wait)); }).detach();
    QEventLoop loop;
    QTimer poll;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (*answer >= 0 || std::chrono::steady_clock::now() >= deadline)
            loop.quit();
    });
    poll.start(Poll);
    if (*answer < 0)
        loop.exec();
    return *answer >= 0 ? TAnswer(int(*answer)) : TAnswer::NoAnswer;
}
