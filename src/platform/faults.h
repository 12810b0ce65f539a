// Fault injection for tests. In a build with SNIPWELL_FAULTS the variable
// SNIPWELL_FAULT="CALL:N[,CALL:N...]" makes the Nth call of CALL (open, read,
// write, close, rename, remove, mkdir, chdir) fail with EIO (ENOSPC for
// write). Without SNIPWELL_FAULTS it is ignored, so the shipped program
// never reads it.
#pragma once

namespace faults {
enum Call { Open, Read, Write, Close, Rename, Remove, Mkdir, Chdir, CallCount };
/// True when this call of `call` is to fail; counts the call.
bool shouldFail(Call call);
}  // namespace faults
