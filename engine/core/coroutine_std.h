#pragma once
// The C++20 coroutine support types. Older standard libraries (the browser
// build's) only have them under std::experimental, which the compiler also
// accepts; the names below are the ones the engine uses.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
