#pragma once

namespace Core::Enums {

// When a mover runs: every frame, after all per-frame work of the frame, or every fixed physics
// step. Movers step by the frame time for the first two and by the fixed step for the third.
enum class UpdateMethod { PerFrame = 0, AfterFrame = 1, FixedStep = 2 };

}  // namespace Core::Enums
