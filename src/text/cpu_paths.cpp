// The one choice of vector paths for the loops that have several (line
// probe, pass-over, content hash), so that a test narrows all of them with
// one call.
#include "text/cpu_paths.h"

namespace {
CpuPath widestOfProcessor() {
#if defined(__x86_64__)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw"))
    return __builtin_cpu_supports("avx512vbmi") ? CpuPath::Avx512Vbmi : CpuPath::Avx512;
  return __builtin_cpu_supports("avx2") ? CpuPath::Avx2 : CpuPath::Sse2;
#else
  return CpuPath::Plain;
#endif
}
}  // namespace

CpuPath cpu_paths::chosen = widestOfProcessor();

void useCpuPath(CpuPath widest) {
  CpuPath best = widestOfProcessor();
  cpu_paths::chosen = widest == CpuPath::Best || widest > best ? best : widest;
}
