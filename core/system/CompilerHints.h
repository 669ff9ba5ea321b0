// Hints to the compiler that the code relies on.
#pragma once

// Keeps a function out of its callers: for work a recursive function should
// not carry in each of its frames (messages, container growth).
#if defined(_MSC_VER)
#define POLLUX_NOINLINE __declspec(noinline)
#else
#define POLLUX_NOINLINE __attribute__((noinline))
#endif
