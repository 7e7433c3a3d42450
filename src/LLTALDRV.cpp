#include "LLTALDRV.h"
