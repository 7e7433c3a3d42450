#pragma once

// An open file descriptor that is closed when the object goes.
class TFileDescriptor {
public:
    explicit TFileDescriptor(int fd = -1) : m_fd(fd) {}
    ~TFileDescriptor();
    TFileDescriptor(TFileDescriptor&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    TFileDescriptor& operator=(TFileDescriptor&& other) noexcept;
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;

    int Get() const { return m_fd; }
    void Reset(int fd);
    // Closes now and returns close's own result, which can carry a late
    // write error.
    int Close();

private:
    int m_fd;
};
