#pragma once

// Processor time spent so far, for measurements: by the whole process (every
// thread, the audio and streaming threads included) and by the calling
// thread alone. Seconds; 0 when the system cannot tell.
namespace platform {

double ProcessCpuSeconds();
double ThreadCpuSeconds();

} // namespace platform
