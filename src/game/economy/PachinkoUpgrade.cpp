/*
 * Keeps an upgrade's level in the preference store under its path's name and derives its price
 * from that level.
 */
#include "game/economy/PachinkoUpgrade.h"

#include <cmath>
#include <string>

#include "platform/prefs/CheckedPrefs.h"
#include "platform/prefs/Prefs.h"

int PachinkoUpgrade::level(int maxLevel) const {
  return engine::CheckedPrefs::IntInRange(DefaultNamespace::NameOf(path), 1, 1, maxLevel);
}

void PachinkoUpgrade::setLevel(int value) const {
  engine::Prefs::SetInt(DefaultNamespace::NameOf(path), value);
}

// With startingValue 100 and multiplier 1.5, level 1 costs 100 and level 3 costs 225.
float PachinkoUpgrade::CostAtLevel(int atLevel) const {
  return startingValue * std::pow(multiplier, static_cast<float>(atLevel - 1));
}
