/*
 * Holds one process-wide switch for the AVX2 loops, on only where the processor has AVX2.
 */
#include "transform/vector_kernels.h"

namespace transform::detail {
namespace {

bool processorHasAvx2() {
#if LUMAVISTA_HAVE_AVX2_KERNELS
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

bool& enabledFlag() {
    // Initialised on the first call, whether that reads or sets it.
    static bool enabled = processorHasAvx2();
    return enabled;
}

}  // namespace

bool vectorKernelsEnabled() { return enabledFlag(); }

void setVectorKernelsEnabled(bool enabled) { enabledFlag() = enabled && processorHasAvx2(); }

}  // namespace transform::detail
