#pragma once

#include <deque>

// The particle effects (snow, rain, rising lights) keep this many particles
// at most, whatever their parameter asks for: the scripts never need more
// than a few hundred, and a large parameter must not allocate without limit.
constexpr int kMaxEffectParticles = 1000;

// Brings a particle collection to the count a frame's parameter asks for:
// nothing when the parameter is negative or equals count (the parameter last
// given); otherwise the surplus leaves from the front, new particles made by
// make() join at the back, and count becomes the parameter. Returns whether
// the parameter was cut to kMaxEffectParticles.
template <class Particle, class Make>
bool ResizeParticles(std::deque<Particle>& particles, int& count, int wanted, Make make)
{
    if (wanted < 0 || wanted == count) return false;
    const bool bounded = wanted > kMaxEffectParticles;
    const std::size_t n = static_cast<std::size_t>(bounded ? kMaxEffectParticles : wanted);
    while (particles.size() > n)
        particles.pop_front();
    while (particles.size() < n)
        particles.push_back(make());
    count = wanted;
    return bounded;
}
