// The engine library's own global allocation operators, hidden from its host and the plug-ins.
#include <VelmorUtils/AllocationOperators.inl>
