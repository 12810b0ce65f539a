// Which vector instructions the fast loops use: the line probe of the
// readers, the pass-over of host text and the content hash. The processor
// is asked once; every path of one loop gives the same result, so a test
// can make them all take a narrower path and compare.
#pragma once

/// From narrowest to widest; each includes the ones before it.
enum class CpuPath {
  Plain,       ///< no vectors: what every machine runs
  Sse2,        ///< 16 bytes at a time (every x86-64)
  Avx2,        ///< 32 bytes at a time
  Avx512,      ///< 64 bytes at a time (AVX-512 F and BW)
  Avx512Vbmi,  ///< and byte permutes (VBMI)
  Best,        ///< for useCpuPath: the widest the processor has
};

namespace cpu_paths {
/// The choice itself, made once at start; only useCpuPath changes it.
extern CpuPath chosen;
}  // namespace cpu_paths

/// The widest path the loops may take now. Inline: the line probe asks for
/// every line.
inline CpuPath cpuPath() { return cpu_paths::chosen; }

/// Tests: no loop goes wider than `widest` from now on (nor wider than the
/// processor allows); Best restores what it has.
void useCpuPath(CpuPath widest);
