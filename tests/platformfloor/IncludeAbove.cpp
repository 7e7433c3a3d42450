// Compiled as a source of the platform layer is: a header of the layer
// resolves, and the header of a floor above it, named by
// PLATFORM_FLOOR_HEADER_ABOVE, must not.
#include "platform/TForm.h"

#include PLATFORM_FLOOR_HEADER_ABOVE
