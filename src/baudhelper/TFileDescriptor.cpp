/*
 * Owns one descriptor, with -1 for none.
 */
#include "TFileDescriptor.h"

#include <unistd.h>

TFileDescriptor::~TFileDescriptor() {
    if (m_fd >= 0)
        close(m_fd);
}

TFileDescriptor& TFileDescriptor::operator=(TFileDescriptor&& other) noexcept {
    // Without this test a self-move would close the descriptor and forget it.
    if (this != &other) {
        Reset(other.m_fd);
        other.m_fd = -1;
    }
    return *this;
}

void TFileDescriptor::Reset(int fd) {
    if (m_fd >= 0)
        close(m_fd);
    m_fd = fd;
}

int TFileDescriptor::Close() {
    const int result = close(m_fd);
    // Cleared even after a failed close, so the destructor does not close that number again.
    m_fd = -1;
    return result;
}
