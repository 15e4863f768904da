#pragma once

// Whether this build has the AVX2 form of the physics: GCC and Clang can compile single functions
// for AVX2 in a program built for every x86-64 processor, and pick them at run time.
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
#define TERMFLAG_AVX2_KERNEL 1
#else
#define TERMFLAG_AVX2_KERNEL 0
#endif
