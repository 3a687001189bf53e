/*
 * Registers the record's bonus kind as a plain field and its marker object as a scene reference.
 */
#include "game/board/ObjectAndBonusType.h"

#include "platform/registry/ComponentRegistry.h"

void ObjectAndBonusType::Register(engine::ComponentRegistry& registry) {
  registry.RegisterSceneRecord<ObjectAndBonusType>("ObjectAndBonusType")
      .Field("type", &ObjectAndBonusType::type)
      .SceneReference("obj", &ObjectAndBonusType::obj);
}
