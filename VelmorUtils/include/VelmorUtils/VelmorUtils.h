#pragma once

// Every public header of the utility library.
#include <VelmorUtils/AutoSingleton.h>
#include <VelmorUtils/ContainerHelpers.h>
#include <VelmorUtils/DynamicLibrary.h>
#include <VelmorUtils/Exception.h>
#include <VelmorUtils/Export.h>
#include <VelmorUtils/File.h>
#include <VelmorUtils/Format.h>
#include <VelmorUtils/Manager.h>
#include <VelmorUtils/Mutex.h>
#include <VelmorUtils/NonCopyable.h>
#include <VelmorUtils/Path.h>
#include <VelmorUtils/PreciseTimer.h>
#include <VelmorUtils/RecursiveMutex.h>
#include <VelmorUtils/RepeatTimer.h>
#include <VelmorUtils/ScopedCLocale.h>
#include <VelmorUtils/ScopedLock.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>
#include <VelmorUtils/Thread.h>
#include <VelmorUtils/UniqueManager.h>
