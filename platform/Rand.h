#pragma once

// The kit's C-runtime style random numbers: a linear congruential generator
// v = v * 214013 + 2531011 (mod 2^32) returning (v >> 16) & 32767. One state
// for the whole process (the transitions and effects share it). The system's
// rand() is never used, so sequences are the same on every machine.
namespace platform {

void SRand(unsigned int seed);
int Rand();

} // namespace platform
