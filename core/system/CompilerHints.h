// Hints to the compiler that the code relies on.
#pragma once

// Keeps a function out of its callers: for work a recursive function should
// not carry in each of its frames (messages, container growth).
#if defined(_MSC_VER)
#define POLLUX_NOINLINE __declspec(noinline)
#else
#define POLLUX_NOINLINE __attribute__((noinline))
#endif

// Puts a small function into every caller whatever the inliner's budget:
// for the per-sample step of a block loop whose state must stay in
// registers across the loop.
#if defined(_MSC_VER)
#define POLLUX_ALWAYS_INLINE __forceinline
#else
#define POLLUX_ALWAYS_INLINE inline __attribute__((always_inline))
#endif
