#include <VelmorUtils/Resource.h>

namespace Velmor::Resource
{
Resource::Resource(const String& p_name)
    : m_useCount(std::make_shared<std::atomic<int32_t>>(1)), m_name(p_name)
{
}

Resource::~Resource() = default;
} // namespace Velmor::Resource
