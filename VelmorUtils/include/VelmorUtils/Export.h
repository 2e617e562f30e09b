#pragma once

// Every deliverable compiles its own copy of the utility library with hidden symbols. What must be a
// single thing across a library boundary stays visible: the exception types (so a handler in one
// module catches what another throws) and the singleton templates (so a host shares the engine's
// instances).
#define VELMOR_UTILS_VISIBLE __attribute__((visibility("default")))
