/*
 * Uses -1 for "owns nothing": close() and both moves swap it in, so a descriptor is given up by
 * one object before another holds or closes it.
 */
#include "platform/FileDescriptor.h"

#include <utility>

#include <unistd.h>

namespace platform {

FileDescriptor::~FileDescriptor()
{
    close();
}

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
{
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

bool FileDescriptor::close()
{
    const int fd = std::exchange(m_fd, -1);
    // With nothing to close the answer is true, so a second close() does not report an error.
    return fd < 0 || ::close(fd) == 0;
}

} // namespace platform
