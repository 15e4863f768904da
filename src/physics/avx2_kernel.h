#pragma once

// Whether this build has the AVX2 form of the physics: GCC and Clang can compile single functions
// for AVX2 in a program built for every x86-64 processor, and pick them at run time. Not on
// Windows: there GCC may spill a 32-byte register to a stack slot that the Windows x64 convention
// does not align to 32 bytes, with an aligned store that faults (GCC bug 54412).
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__) && !defined(_WIN32)
#define TERMFLAG_AVX2_KERNEL 1
#else
#define TERMFLAG_AVX2_KERNEL 0
#endif
