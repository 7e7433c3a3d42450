#include "TFileDescriptor.h"

#include <unistd.h>

TFileDescriptor::~TFileDescriptor() {
    if (m_fd >= 0)
        close(m_fd);
}

void TFileDescriptor::Reset(int fd) {
    if (m_fd >= 0)
        close(m_fd);
    m_fd = fd;
}

int TFileDescriptor::Close() {
    const int result = close(m_fd);
    m_fd = -1;
    return result;
}
