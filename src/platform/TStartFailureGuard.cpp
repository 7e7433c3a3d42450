#include "platform/TStartFailureGuard.h"

#include "platform/ConsoleMessages.h"
#include "platform/TExitCode.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// A message handler is a plain function; it finds its guard here.
TStartFailureGuard* ActiveGuard = nullptr;

} // namespace

TStartFailureGuard::TStartFailureGuard(QString failureLine) : m_failureLine(std::move(failureLine)) {
    ActiveGuard = this;
    m_previous = qInstallMessageHandler(&TStartFailureGuard::Handle);
}

TStartFailureGuard::~TStartFailureGuard() {
    qInstallMessageHandler(m_previous);
    ActiveGuard = nullptr;
    for (const THeldMessage& held : std::as_const(m_held)) {
        const QMessageLogContext context(nullptr, 0, nullptr, held.Category.constData());
        if (m_previous)
            m_previous(held.Type, context, held.Text);
        else
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(held.Type, context, held.Text)));
    }
}

void TStartFailureGuard::Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        ActiveGuard->m_held.append({type, QByteArray(context.category), message});
        return;
    }
    ConsoleMessages::PrintLine(ActiveGuard->m_failureLine, stderr);
    // The process is half started and Qt would abort right after this
    // handler returns: leave at once, without running destructors.
    std::_Exit(static_cast<int>(TExitCode::Failure));
}
