#pragma once
// One version for every binary of the kit; the resource scripts read it too.
#define KIT_VERSION_MAJOR 1
#define KIT_VERSION_MINOR 0
#define KIT_VERSION_REVISION 0
#define KIT_VERSION_TEXT "1.0.0"
