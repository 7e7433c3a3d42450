#pragma once

#include <QtGlobal>
#include <stdexcept>
#include <string>

// A rich-text document that the reader refuses, with the byte offset in the
// input where the fault was found.
class RtfError : public std::runtime_error {
public:
    RtfError(qsizetype offset, const std::string& problem)
        : std::runtime_error("RTF error at byte " + std::to_string(offset) + ": " + problem),
          m_offset(offset) {}

    qsizetype Offset() const { return m_offset; }

private:
    qsizetype m_offset;
};
