#pragma once

// Per-thread counted initialisation of the component services that the
// sound, movie and input devices of the original system needed. Here there is
// nothing to initialise; the counting stays so that callers keep their pairs.
// 0 success, 1 failure.
int ThreadCoInitialize();
void ThreadCoUninitialize();
