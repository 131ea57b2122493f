/*
 * Hands out increasing ids starting at 1 under one lock, so an id is never reused; close reports
 * whether the id was held.
 */
#include "shell/resources.h"

namespace hmi::shell {

std::uint64_t ResourceTable::add(std::shared_ptr<void> resource)
{
    std::lock_guard lock(m_mutex);
    std::uint64_t const id = m_next_id++;
    m_resources.emplace(id, std::move(resource));
    return id;
}

bool ResourceTable::close(std::uint64_t id)
{
    std::lock_guard lock(m_mutex);
    return m_resources.erase(id) > 0;
}

}
