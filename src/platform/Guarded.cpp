/*
 * Holds the process's one exception report in a function-local static, built on first use.
 */
#include "platform/Guarded.h"

namespace {
TExceptionReport& Report() {
    static TExceptionReport report;
    return report;
}
} // namespace

void SetExceptionReport(TExceptionReport report) {
    Report() = std::move(report);
}

void ReportException(const std::exception& error) {
    if (Report())
        Report()(error);
}
