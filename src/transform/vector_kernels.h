#pragma once

// The hot loops come in two builds: portable C++ and, on x86-64 processors that have it, AVX2.
// Both give the same bytes; the switch lets the tests run each against the same expectations.
namespace transform::detail {

bool vectorKernelsEnabled();
// Turning them on has no effect where the processor lacks AVX2.
void setVectorKernelsEnabled(bool enabled);

}  // namespace transform::detail

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define LUMAVISTA_HAVE_AVX2_KERNELS 1
#define LUMAVISTA_AVX2 __attribute__((target("avx2")))
#else
#define LUMAVISTA_HAVE_AVX2_KERNELS 0
#define LUMAVISTA_AVX2
#endif

#define LUMAVISTA_INLINE inline __attribute__((always_inline))
