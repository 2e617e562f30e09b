#pragma once

#include <Velmor3D/Export.h>
#include <VelmorUtils/File.h>

namespace Velmor3D
{
// An object written to and read from a file.
class VELMOR3D_API Serialisable
{
public:
    virtual ~Serialisable() = default;
    virtual bool Write(Velmor::Utils::File& p_file) const = 0;
    virtual bool Read(Velmor::Utils::File& p_file) = 0;
};
} // namespace Velmor3D
