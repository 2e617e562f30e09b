#pragma once

// Every public header of the engine library.
#include <VelmorUtils/VelmorUtils.h>

#include <Velmor3D/Export.h>
#include <Velmor3D/render_system/Log.h>
