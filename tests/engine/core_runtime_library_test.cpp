// Libraries loaded when first needed: the table is filled once for the process, and why a library cannot
// be used reaches every caller, the first and the later ones alike.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/RuntimeLibrary.h"

namespace eng {
namespace {

// A table of functions, filled by name in the bind step. The name is a plain string, so the
// compiler cannot check that a pointer's type fits the function it is given.
struct MathApi {
  double (*cos)(double);
  double (*sqrt)(double);
};

struct MissingApi {
  double (*cos)(double);
};

// Opens the same library as MathApi, yet has a result of its own: one loads while the other fails.
struct IncompleteApi {
  double (*cos)(double);
  void (*none)();
};

// How often each bind step has run. Nothing sets these back, so they count over the whole process,
// like the tables.
int mathBinds = 0, missingBinds = 0, incompleteBinds = 0;

const MathApi* loadMath(std::string& error) {
  // The bind step answers with an empty string for success, or with the reason the table cannot be
  // used.
  return loadLibraryOnce<MathApi>("libm.so.6", error, [](RuntimeLibrary& lib, MathApi& a) -> std::string {
    ++mathBinds;
    lib.get(a.cos, "cos");
    lib.get(a.sqrt, "sqrt");
    return lib.complete() ? "" : "libm lacks a function";
  });
}

const MissingApi* loadMissing(std::string& error) {
  return loadLibraryOnce<MissingApi>("libno-such-library.so.9", error,
                                     [](RuntimeLibrary& lib, MissingApi& a) {
                                       ++missingBinds;
                                       lib.get(a.cos, "cos");
                                       return std::string();
                                     });
}

const IncompleteApi* loadIncomplete(std::string& error) {
  return loadLibraryOnce<IncompleteApi>("libm.so.6", error, [](RuntimeLibrary& lib, IncompleteApi& a) {
    ++incompleteBinds;
    lib.get(a.cos, "cos");
    // One name that is not found makes complete() false, although cos was found before it.
    lib.get(a.none, "no_such_function_in_libm");
    return std::string(lib.complete() ? "" : "libm.so.6 is too old");
  });
}

TEST(RuntimeLibrary, TheTableIsFilledOnceAndWhyItFailedReachesEveryCaller) {
  for (int call = 0; call < 2; ++call) {
    SCOPED_TRACE("call " + std::to_string(call + 1));
    // Old text on purpose: a load that succeeds must empty it, also on the second pass, when
    // nothing is bound any more.
    std::string error = "left from before";
    const MathApi* math = loadMath(error);
    ASSERT_NE(math, nullptr);
    EXPECT_EQ(error, "");
    EXPECT_DOUBLE_EQ(math->cos(0.0), 1.0);
    EXPECT_DOUBLE_EQ(math->sqrt(9.0), 3.0);
    EXPECT_EQ(math, loadMath(error));

    EXPECT_EQ(loadMissing(error), nullptr);
    EXPECT_NE(error.find("libno-such-library.so.9"), std::string::npos) << error;

    EXPECT_EQ(loadIncomplete(error), nullptr);
    EXPECT_EQ(error, "libm.so.6 is too old");
  }
  EXPECT_EQ(mathBinds, 1);
  EXPECT_EQ(missingBinds, 0);  // a library that did not open is never bound
  EXPECT_EQ(incompleteBinds, 1);
}

TEST(RuntimeLibrary, AFunctionLookedUpInALibraryThatDidNotOpenIsNothing) {
  RuntimeLibrary lib("libno-such-library.so.9");
  EXPECT_FALSE(lib.opened());
  EXPECT_FALSE(lib.openError().empty());
  // Starts out as a working function, so a null afterwards shows that the failed look-up wrote to
  // it.
  double (*fn)(double) = [](double) { return 1.0; };
  lib.get(fn, "cos");
  EXPECT_EQ(fn, nullptr);
  EXPECT_FALSE(lib.complete());
}

}  // namespace
}  // namespace eng
