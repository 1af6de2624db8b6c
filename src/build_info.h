#pragma once
// What the build knows about itself.
namespace build_info {
const char* binaryName();
}
