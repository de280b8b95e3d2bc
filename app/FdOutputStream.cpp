/*
 * Buffers characters and writes them to a raw file descriptor when the buffer fills, when the
 * stream is flushed and when the buffer object is destroyed.
 */
#include "app/FdOutputStream.h"

#include <cerrno>
#include <unistd.h>

namespace app {

FdStreamBuffer::FdStreamBuffer(int fd) : fd_(fd), buffer_(4096)
{
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

FdStreamBuffer::~FdStreamBuffer()
{
    flushBuffer();
    if (fd_ >= 0)
        ::close(fd_);
}

bool FdStreamBuffer::flushBuffer()
{
    const char* data = pbase();
    std::size_t left = static_cast<std::size_t>(pptr() - pbase());
    while (left > 0) {
        // One write may take only part of the data, say 1000 of 4096 bytes; the loop then goes on
        // with the remaining 3096.
        ssize_t written = ::write(fd_, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return true;
}

FdStreamBuffer::int_type FdStreamBuffer::overflow(int_type c)
{
    if (!flushBuffer())
        return traits_type::eof();
    // Called with eof, there is no character to store, yet the result must still differ from eof,
    // which signals failure.
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int FdStreamBuffer::sync() { return flushBuffer() ? 0 : -1; }

} // namespace app
