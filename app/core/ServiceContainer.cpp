/*
 * Keeps type-erased factories by type and runs the matching one at each resolve, without caching
 * its result.
 */
#include "app/core/ServiceContainer.h"

namespace vellumin {

void ServiceContainer::registerFactory(std::type_index key, std::function<std::shared_ptr<void>()> factory)
{
    // Registering a key again replaces its earlier factory.
    m_factories[key] = std::move(factory);
}

std::shared_ptr<void> ServiceContainer::resolveFactory(std::type_index key) const
{
    const auto found = m_factories.find(key);
    return found == m_factories.end() ? nullptr : found->second();
}

} // namespace vellumin
