#pragma once

#include <cerrno>
#include <unistd.h>
#include <utility>

namespace hmi::commands {

// Owns one file descriptor and closes it on every way out. close_now() is
// for the one place where the close's own error matters: after writing.
class UniqueDescriptor {
public:
    explicit UniqueDescriptor(int descriptor)
        : m_descriptor(descriptor)
    {
    }
    UniqueDescriptor(UniqueDescriptor&& other) noexcept
        : m_descriptor(std::exchange(other.m_descriptor, -1))
    {
    }
    UniqueDescriptor& operator=(UniqueDescriptor&& other) noexcept
    {
        if (this != &other) {
            if (m_descriptor >= 0)
                close(m_descriptor);
            m_descriptor = std::exchange(other.m_descriptor, -1);
        }
        return *this;
    }
    UniqueDescriptor(UniqueDescriptor const&) = delete;
    UniqueDescriptor& operator=(UniqueDescriptor const&) = delete;
    ~UniqueDescriptor()
    {
        if (m_descriptor >= 0)
            close(m_descriptor);
    }

    int get() const { return m_descriptor; }
    bool is_open() const { return m_descriptor >= 0; }

    // 0, or the error number of the close.
    int close_now()
    {
        int const descriptor = std::exchange(m_descriptor, -1);
        return close(descriptor) == 0 ? 0 : errno;
    }

private:
    int m_descriptor;
};

}
