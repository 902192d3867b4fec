#pragma once
// Where start-up time and memory go first: the modules a program has loaded once it is up.
#include <string>

namespace note::bench {

// Starts both programs in turn and prints the modules the first has loaded that the second has not,
// with their image sizes.
void PrintExtraModules(const std::string& exe, const std::string& referenceExe);

}  // namespace note::bench
