#pragma once

namespace engine {

// The shape of a punch: how far from its start a punched value sits at normalised time t.
//
// With punch vector P, vibrato v (whole oscillations, at least 1) and elasticity e (0 to 1),
// the punched value at time t in [0, 1] is  start + P * d(t) * s(t)  where
//   d(t) = 1 - t                      (the swing decays linearly to nothing), and
//   s(t) = sin(2 * pi * v * t)        on the half-waves that swing out towards P,
//   s(t) = e * sin(2 * pi * v * t)    on the half-waves that swing back past the start.
// So the value leaves the start towards P (its first peak, at t = 1/(4v), is P * (1 - 1/(4v))),
// crosses the start 2v - 1 times in between, overshooting back by e times the outward swing
// (e = 0 never crosses back, e = 1 swings back as far as out), and comes to rest on the start.
// At t <= 0 and t >= 1 the wave is exactly 0, and the punch tween writes the start value
// itself there, so it ends on its start bit for bit (even a -0 component stays -0).
float PunchWave(float t, int vibrato, float elasticity);

}  // namespace engine
