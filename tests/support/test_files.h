#pragma once
// Small files for tests: written with their folders, byte for byte (support/program_files.h).

#include "support/program_files.h"

namespace vxtest {

using ::writeTestFile;

}  // namespace vxtest
