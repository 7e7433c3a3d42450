#pragma once

#include <QtGlobal>
#include <stdexcept>
#include <string>

// A rich-text document that the reader refuses, with the byte offset in the
// input where the fault was found.
class ERtfError : public std::runtime_error {
public:
    ERtfError(qsizetype offset, const std::string& problem)
        : std::runtime_error("RTF error at byte " + std::to_string(offset) + ": " + problem),
          m_offset(offset) {}

    qsizetype Offset() const { return m_offset; }

private:
    qsizetype m_offset;
};
