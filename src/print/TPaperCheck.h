#pragma once

#include <QList>
#include <QPageSize>
#include <QString>

#include <chrono>
#include <functional>

class QObject;

// A printer's own paper sizes as the print server reports them, asked on a
// thread of its own so that a server that does not answer never holds the
// window.
class TPaperCheck {
public:
    struct TPapers {
        QList<QPageSize> Sizes; // empty: the server reported none or did not answer
        int Default = -1;       // index into Sizes of the printer's default paper
    };

    // Asks for printer's papers (a queue, or a queue and an instance after a
    // slash) and calls answered on context's thread once the server answered
    // or wait has passed. Nothing is called once context is gone.
    static void Ask(QObject* context, const QString& printer, std::chrono::milliseconds wait,
                    std::function<void(const TPapers&)> answered);
};
