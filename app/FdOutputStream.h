#pragma once
// An output stream on a raw file descriptor, which it owns and closes. The driver answers through one
// on a private copy of standard output, so stray writes to fd 1 by libraries cannot mix with answers.

#include <ostream>
#include <streambuf>
#include <vector>

namespace app {

class FdStreamBuffer final : public std::streambuf {
public:
    explicit FdStreamBuffer(int fd);
    ~FdStreamBuffer() override;
    FdStreamBuffer(const FdStreamBuffer&) = delete;
    FdStreamBuffer& operator=(const FdStreamBuffer&) = delete;

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    bool flushBuffer();
    int fd_;
    std::vector<char> buffer_;
};

class FdOutputStream final : public std::ostream {
public:
    explicit FdOutputStream(int fd) : std::ostream(&buffer_), buffer_(fd) { }

private:
    FdStreamBuffer buffer_;
};

} // namespace app
