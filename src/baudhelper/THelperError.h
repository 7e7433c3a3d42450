#pragma once

#include <stdexcept>
#include <string>

// Why the helper stops: input it refuses (exit code 2, nothing was touched)
// or an operation the system did not carry out (exit code 1). The message is
// the one line the helper prints.
class THelperError : public std::runtime_error {
public:
    enum class TKind { Refused, Failed };

    THelperError(TKind kind, const std::string& message) : std::runtime_error(message), m_kind(kind) {}

    static THelperError Refused(const std::string& message) { return {TKind::Refused, message}; }
    // A failed system call: the message ends with the system's own reason for errnum.
    static THelperError Failed(const std::string& what, int errnum);

    int ExitCode() const { return m_kind == TKind::Refused ? 2 : 1; }

private:
    TKind m_kind;
};
