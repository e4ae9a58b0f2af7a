#pragma once

// 16.16 fixed point (0x10000 = 1.0).

// Bits 16 to 47 of the 64-bit signed product.
int FixedMul(int a, int b);
// (a << 16) / b in 64 bits, truncating toward zero; 0 when b is 0.
int FixedDiv(int a, int b);
