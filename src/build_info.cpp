/*
 * Gives the program's binary name as a string literal.
 */
#include "build_info.h"

namespace build_info {
const char* binaryName() { return "starpunch"; }
}
