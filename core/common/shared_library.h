#pragma once
// Looking up the functions of a library opened with dlopen.

#include <dlfcn.h>

namespace quillon {

// Sets `out` to the function `name` of `handle`; false when it has none.
template <class F>
bool find_symbol(void* handle, const char* name, F& out) {
  out = reinterpret_cast<F>(dlsym(handle, name));
  return out != nullptr;
}

}  // namespace quillon
