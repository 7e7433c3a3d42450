/*
 * Fetches a printer's paper sizes from the CUPS server without blocking the caller. Ask starts a
 * detached thread that runs AskServer and puts the answer in a shared box, while a timer on the
 * caller's side looks into the box until an answer is there or the time is up. The thread holds
 * only the box and copies of its arguments, so it can finish late, after the caller has gone.
 */
#include "print/TPaperCheck.h"

#include <QSizeF>
#include <QTimer>

#include <algorithm>
#include <cups/cups.h>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// How often the window asks whether the answer came.
constexpr std::chrono::milliseconds Poll{50};

// CUPS calls this when the server is silent for too long; 0 ends the request, where 1 would wait
// on.
int GiveUpWaiting(http_t*, void*) {
    return 0;
}

// The library's sizes are in hundredths of a millimetre, named by their
// PWG names; a size Qt knows takes Qt's name, another the server's.
QPageSize PageSizeOf(http_t* http, cups_dest_t* dest, cups_dinfo_t* info, cups_size_t& size) {
    // 21000 by 29700 becomes 210 by 297 mm, which Qt knows as A4. Sizes that match none of Qt's
    // come back as Custom and are named below.
    const QSizeF millimetres(size.width / 100.0, size.length / 100.0);
    const QPageSize known(millimetres, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    if (known.id() != QPageSize::Custom)
        return known;
    const char* localized = cupsLocalizeDestMedia(http, dest, info, CUPS_MEDIA_FLAGS_DEFAULT, &size);
    const QString name = QString::fromUtf8(localized && *localized ? localized : size.media);
    return QPageSize(millimetres, QPageSize::Millimeter, name, QPageSize::ExactMatch);
}

TPaperCheck::TPapers AskServer(const QString& printer, std::chrono::milliseconds wait) {
    TPaperCheck::TPapers papers;
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                int(wait.count()), nullptr);
    if (!http)
        return papers;
    // The limit holds for each wait on the connection, so several slow replies can together take
    // longer than wait.
    httpSetTimeout(http, double(wait.count()) / 1000.0, GiveUpWaiting, nullptr);
    // "office/draft" gives queue "office" and instance "draft"; without a slash the instance is
    // empty and passed as null.
    const QByteArray queue = printer.section(u'/', 0, 0).toUtf8();
    const QByteArray instance = printer.section(u'/', 1).toUtf8();
    cups_dest_t* dest =
        cupsGetNamedDest(http, queue.constData(), instance.isEmpty() ? nullptr : instance.constData());
    cups_dinfo_t* info = dest ? cupsCopyDestInfo(http, dest) : nullptr;
    if (info) {
        const int count = cupsGetDestMediaCount(http, dest, info, CUPS_MEDIA_FLAGS_DEFAULT);
        cups_size_t size;
        for (int i = 0; i < count; ++i) {
            if (!cupsGetDestMediaByIndex(http, dest, info, i, CUPS_MEDIA_FLAGS_DEFAULT, &size))
                continue;
            const QPageSize page = PageSizeOf(http, dest, info, size);
            // Compares dimensions and not names, so two media of the same size appear once, under
            // the first one's name.
            if (std::none_of(papers.Sizes.cbegin(), papers.Sizes.cend(),
                             [&page](const QPageSize& other) { return other.isEquivalentTo(page); }))
                papers.Sizes << page;
        }
        // The printer's media-default; the library's default paper is the
        // locale's where the printer names none.
        ipp_attribute_t* named = cupsFindDestDefault(http, dest, info, CUPS_MEDIA);
        const char* media = named ? ippGetString(named, 0, nullptr) : nullptr;
        // size is filled by the named medium or, failing that, by the library's default. Default
        // stays -1 if neither is found or the size is not in the list.
        if (!papers.Sizes.isEmpty() &&
            ((media && cupsGetDestMediaByName(http, dest, info, media, CUPS_MEDIA_FLAGS_DEFAULT, &size)) ||
             cupsGetDestMediaDefault(http, dest, info, CUPS_MEDIA_FLAGS_DEFAULT, &size))) {
            const QPageSize page = PageSizeOf(http, dest, info, size);
            for (int i = 0; i < papers.Sizes.size() && papers.Default < 0; ++i)
                if (papers.Sizes[i].isEquivalentTo(page))
                    papers.Default = i;
        }
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(dest ? 1 : 0, dest);
    httpClose(http);
    return papers;
}

// What the thread hands over, shared with it: it may outlive the wait.
struct TAnswerBox {
    std::mutex Mutex;
    std::optional<TPaperCheck::TPapers> Papers;
};

} // namespace

void TPaperCheck::Ask(QObject* context, const QString& printer, std::chrono::milliseconds wait,
                      std::function<void(const TPapers&)> answered) {
    const auto box = std::make_shared<TAnswerBox>();
    std::thread([box, printer, wait] {
        TPapers papers = AskServer(printer, wait);
        const std::lock_guard lock(box->Mutex);
        box->Papers = std::move(papers);
    }).detach();
    auto* poll = new QTimer(context);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    // With context as receiver and as the timer's parent, destroying it ends the polling and
    // answered is not called.
    QObject::connect(poll, &QTimer::timeout, context, [box, poll, deadline, answered = std::move(answered)] {
        std::optional<TPapers> papers;
        {
            // Held only for the copy, so answered runs with the lock free.
            const std::lock_guard lock(box->Mutex);
            papers = box->Papers;
        }
        if (!papers && std::chrono::steady_clock::now() < deadline)
            return;
        // Stopping first keeps answered to a single call, even if it runs an event loop. The timer
        // is deleted later because this lambda is still running from its signal. After a timeout
        // answered gets empty Sizes and Default -1.
        poll->stop();
        poll->deleteLater();
        answered(papers.value_or(TPapers{}));
    });
    poll->start(Poll);
}
