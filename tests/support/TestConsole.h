// Tests keep what the console says to themselves unless TEST_VERBOSE is set.
#pragma once
#include <cstdlib>

#include "engine/core/Console.h"

namespace eng::test {

inline bool quietConsoles() {
  return std::getenv("TEST_VERBOSE") == nullptr;
}

// A console of a test's own, for services tested without an engine.
class TestConsole : public Console {
 public:
  TestConsole() { setQuiet(quietConsoles()); }
};

}  // namespace eng::test
