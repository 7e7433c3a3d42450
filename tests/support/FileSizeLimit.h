#pragma once

#include <csignal>
#include <sys/resource.h>

// A limit on the size of the files that this process writes, for as long as
// the object lives: the write that would cross it fails with EFBIG, as one
// on a full disk fails with ENOSPC. SIGXFSZ, which would end the process
// instead, is ignored meanwhile.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes);
    ~TFileSizeLimit();
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

    // The same for good, in a child process before it starts its program
    // (the limit and the ignored signal pass on to it).
    static void Impose(rlim_t bytes);

private:
    rlimit m_previous;
    struct sigaction m_previousAction;
};
