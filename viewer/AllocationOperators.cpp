// The viewer's own global allocation operators, apart from the engine library's.
#include <VelmorUtils/AllocationOperators.inl>
