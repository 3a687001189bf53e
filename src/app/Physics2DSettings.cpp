/*
 * Hands the loaded gravity and layer pairs to the 2D world and tells the registry which fields to
 * read and their ranges.
 */
#include "app/Physics2DSettings.h"

#include "platform/physics2d/Physics2DWorld.h"
#include "platform/registry/ComponentRegistry.h"

void Physics2DSettings::ApplyTo(engine::Physics2DWorld& world) const {
  world.SetGravity(gravity);
  // Pairs are only ever switched off here; applying a shorter list later does not switch one back
  // on.
  for (const LayerPair& pair : ignoredLayerPairs) world.SetLayersCollide(pair.a, pair.b, false);
}

void Physics2DSettings::Register(engine::ComponentRegistry& registry) {
  registry.RegisterPlain<LayerPair>("LayerPair").Field("a", &LayerPair::a).Range(0, 31).Field("b", &LayerPair::b).Range(0, 31);
  registry.RegisterPlain<Physics2DSettings>("Physics2DSettings")
      .Field("gravity", &Physics2DSettings::gravity).Range(-1000, 1000)
      .Field("ignoredLayerPairs", &Physics2DSettings::ignoredLayerPairs);
}
