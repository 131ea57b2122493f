#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace hmi::shell {

// Objects the shell holds for the page under numeric ids ("rid"), such as
// a found update, until the page closes them. Used from the main thread and
// the workers, so every access is locked.
class ResourceTable {
public:
    std::uint64_t add(std::shared_ptr<void> resource);
    template<typename T>
    std::shared_ptr<T> get(std::uint64_t id) const
    {
        std::lock_guard lock(m_mutex);
        auto const found = m_resources.find(id);
        return found == m_resources.end() ? nullptr : std::static_pointer_cast<T>(found->second);
    }
    bool close(std::uint64_t id);

private:
    mutable std::mutex m_mutex;
    std::map<std::uint64_t, std::shared_ptr<void>> m_resources;
    std::uint64_t m_next_id = 1;
};

}
