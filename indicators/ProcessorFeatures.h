#pragma once
// Which wider instruction encodings the indicator routines may use on this
// processor. Every routine that has a wider way gives the same values to the
// bit both ways (the same correctly rounded operations in the same order), so
// the choice changes only the speed.
//
// ORVA_X86_ENCODINGS is defined where the compiler can build functions for a
// wider encoding than the build's baseline ([[gnu::target("avx")]]) and the
// processor can be asked at run time.
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define ORVA_X86_ENCODINGS 1
#endif

namespace orva::indicators::detail {

/// Whether this processor divides four doubles in one instruction (AVX, as
/// the operating system enables it), and the routines may use it.
bool QuadDivisions();

/// Whether this processor has fused multiply-adds (FMA3, as the operating
/// system enables it), and the routines may use them where a product is exact.
bool FusedMultiplyAdd();

/// Keeps every routine on the build's baseline encoding from now on, whatever
/// the processor has: the test suite runs the indicator tests once more that
/// way, so that the baseline paths stay tested on processors that would
/// otherwise always take the wider ones.
void KeepBaselineEncoding();

}  // namespace orva::indicators::detail
