/*
 * Lowers the soft file size limit alone, which leaves the hard limit to permit the way back; the
 * constructor saves what the destructor restores.
 */
#include "FileSizeLimit.h"

TFileSizeLimit::TFileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &m_previous);
    sigaction(SIGXFSZ, nullptr, &m_previousAction);
    Impose(bytes);
}

TFileSizeLimit::~TFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_previous);
    sigaction(SIGXFSZ, &m_previousAction, nullptr);
}

void TFileSizeLimit::Impose(rlim_t bytes) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}
