// The fuzz targets' assertion: a broken property aborts the run (libFuzzer then keeps the input) and names
// the line that failed.
#pragma once
#include <cstdio>
#include <cstdlib>

namespace qv::fuzz {

// clang 14 with libstdc++ 12 has no std::source_location; the builtins behind it work in both compilers.
inline void check(bool ok, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
  if (ok) return;
  std::fprintf(stderr, "fuzz check failed: %s:%d\n", file, line);
  std::abort();
}

}  // namespace qv::fuzz
