#pragma once

#include <exception>
#include <functional>
#include <stdexcept>

// Where Guarded hands an error: the application object sets its standard
// error report here while it exists. This layer's controls use Guarded, and
// the application object sits below them; it is known here only by this
// report.
using TExceptionReport = std::function<void(const std::exception& error)>;
void SetExceptionReport(TExceptionReport report);
// Hands the error to the report; nothing happens while none is set.
void ReportException(const std::exception& error);

// Runs an entry point that the event loop calls; an error it raises goes to
// the application's standard error report instead of through Qt.
template <class F> void Guarded(F&& entryPoint) noexcept {
    try {
        entryPoint();
    } catch (const std::exception& error) {
        ReportException(error);
    } catch (...) {
        ReportException(std::runtime_error("Unknown error"));
    }
}
