#pragma once

// The engine library exports its interface classes; everything else stays hidden.
#define VELMOR3D_API __attribute__((visibility("default")))
