#pragma once
// Scratch folders of the tests.
#include <string>

namespace note::test {

// Deletes a folder with everything in it, read-only files included.
void RemoveTree(const std::string& dir);

}  // namespace note::test
