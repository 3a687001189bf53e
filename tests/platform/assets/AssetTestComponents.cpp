/*
 * Gives a component registry the names by which asset files reach members of the test types, and
 * gives tests a temporary assets folder to put such files in. The enum, the plain types and the
 * components are registered separately, and the strings given here are what JSON keys, "type"
 * values and listener entries must match. AssetFolder resolves the relative paths it gets against
 * its own root.
 */
#include "platform/assets/AssetTestComponents.h"

#include <fstream>
#include <stdexcept>

namespace asset_test {

// Each type is registered after the registered types it uses: Mood and Tuning before GameSettings,
// Counter before Emitter, Shape2D before Disc.
void RegisterTestComponents(engine::ComponentRegistry& registry) {
  // Files spell a mood by name. The values are 3, 7 and 11, so neither a position in this list nor
  // a count from zero can stand in for one.
  registry.RegisterEnum<Mood>("Mood", {{"Calm", Mood::Calm}, {"Eager", Mood::Eager}, {"Grumpy", Mood::Grumpy}});
  registry.RegisterPlain<Tuning>("Tuning")
      .Field("speed", &Tuning::speed)
      .Field("count", &Tuning::count)
      .Field("label", &Tuning::label);
  registry.RegisterPlain<BonusSettings>("BonusSettings").Field("multiplier", &BonusSettings::multiplier);
  registry.RegisterPlain<GameSettings>("GameSettings")
      .Field("startMoney", &GameSettings::startMoney)
      .Field("payout", &GameSettings::payout)
      .Field("sound", &GameSettings::sound)
      .Field("title", &GameSettings::title)
      .Field("gravity", &GameSettings::gravity)
      .Field("spawnPoint", &GameSettings::spawnPoint)
      .Field("tint", &GameSettings::tint)
      .Field("mood", &GameSettings::mood)
      .Field("tiers", &GameSettings::tiers)
      .Field("tunings", &GameSettings::tunings)
      .Field("tuning", &GameSettings::tuning)
      .Field("ball", &GameSettings::ball)
      .Field("bonus", &GameSettings::bonus)
      .Property("lives", &GameSettings::Lives, &GameSettings::SetLives);

  // Of the data members just total is a field; the others change through operations and hooks, so
  // a test can tell what ran.
  registry.Register<Counter>("Counter")
      .Field("total", &Counter::total)
      .Operation("Add", &Counter::Add)
      .Operation("SetLevel", &Counter::SetLevel)
      .Operation("SetFlag", &Counter::SetFlag)
      .Operation("Say", &Counter::Say)
      .Operation("Track", &Counter::Track)
      .Operation("Reset", &Counter::Reset);
  registry.Register<Emitter>("Emitter")
      .Field("count", &Emitter::count)
      .Field("rate", &Emitter::rate)
      .Field("loop", &Emitter::loop)
      .Field("label", &Emitter::label)
      .Field("offset", &Emitter::offset)
      .Field("direction", &Emitter::direction)
      .Field("tint", &Emitter::tint)
      .Field("mood", &Emitter::mood)
      .Field("weights", &Emitter::weights)
      .Field("points", &Emitter::points)
      .Field("grid", &Emitter::grid)
      .Field("tuning", &Emitter::tuning)
      .Field("target", &Emitter::target)
      .Field("targets", &Emitter::targets)
      .Field("counter", &Emitter::counter)
      .Field("anything", &Emitter::anything)
      .Field("spawn", &Emitter::spawn)
      .Field("settings", &Emitter::settings)
      .Field("onFire", &Emitter::onFire)
      .Field("onCount", &Emitter::onCount)
      .Field("onLevel", &Emitter::onLevel)
      .Field("onText", &Emitter::onText)
      .Field("onObject", &Emitter::onObject)
      .Property("volume", &Emitter::Volume, &Emitter::SetVolume);
  // The property has a setter and no getter here, unlike "lives" and "volume".
  registry.Register<Shape2D>("Shape2D").Property("solid", &Shape2D::SetSolid).Operation("Flip", &Shape2D::Flip);
  // Inherits lets a Disc entry in a file use the base's names too, such as "solid".
  registry.Register<Disc>("Disc").Inherits<Shape2D>().Field("radius", &Disc::radius);
  registry.Register<ShapeWatcher>("ShapeWatcher").Field("shape", &ShapeWatcher::shape);
}

// root_ is built from temp_, which works because the class declares temp_ first.
AssetFolder::AssetFolder() : temp_("pegfall-assets"), root_(temp_ / "assets") {
  std::filesystem::create_directories(root_);
}

// Replaces an existing file and creates missing parent folders. A failed open also leaves the
// stream failed, so the check after writing throws for it as well.
void AssetFolder::Write(const std::filesystem::path& relative, std::string_view text) const {
  const std::filesystem::path file = root_ / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

// Removing a path that does not exist is no error.
void AssetFolder::Remove(const std::filesystem::path& relative) const { std::filesystem::remove(root_ / relative); }

}  // namespace asset_test
