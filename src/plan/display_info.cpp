/*
 * Holds the one shared displayInfo, zero until setupGraphics fills it.
 */
#include "plan/display_info.h"

DisplayInfo displayInfo;
