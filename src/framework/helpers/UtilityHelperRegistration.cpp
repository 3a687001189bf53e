/*
 * Adds a group of helper types to one component registry by calling each type's own Register
 * function in turn. The names, fields and ranges stay in those functions; this list decides only
 * which types are included and in what order.
 */
#include "framework/helpers/UtilityHelperRegistration.h"

#include "framework/helpers/ActiveToggle.h"
#include "framework/helpers/BoxRandomObjectSpawner.h"
#include "framework/helpers/CollisionRelay.h"
#include "framework/helpers/DelayedCall.h"
#include "framework/helpers/GUIDGenerator.h"
#include "framework/helpers/Grid2D.h"
#include "framework/helpers/HollowBox.h"
#include "framework/helpers/MoneyFlowController.h"
#include "framework/helpers/MultiCommandPerFrame.h"
#include "framework/helpers/ObjectInitializer.h"
#include "framework/helpers/ObjectSpawnerEditorTool.h"
#include "framework/helpers/Photographer.h"
#include "framework/helpers/Tag.h"
#include "framework/helpers/TemplateInstance.h"
#include "framework/helpers/TimeScaleController.h"
#include "framework/helpers/TriggerRelay.h"
#include "framework/helpers/Utils.h"

// A new helper of this group needs its header above and a line here. A record type goes before the
// component whose fields hold it, as Tag does. RagdollKiller, RotateAround and ScaleUpEffect have
// Register functions too, but they are not called from this list.
void RegisterUtilityHelperComponents(engine::ComponentRegistry& registry) {
  using namespace Core::HelperComponents;
  Tag::Register(registry);  // before TriggerRelay, whose tag list holds it
  MoneyFlowController::Register(registry);
  MultiCommandPerFrame::Register(registry);
  TimeScaleController::Register(registry);
  ObjectSpawnerEditorTool::Register(registry);
  BoxRandomObjectSpawner::Register(registry);
  Grid2D::Register(registry);
  HollowBox::Register(registry);
  Utils::Register(registry);
  CollisionRelay::Register(registry);
  TriggerRelay::Register(registry);
  DelayedCall::Register(registry);
  GUIDGenerator::Register(registry);
  ObjectInitializer::Register(registry);
  Photographer::Register(registry);
  ActiveToggle::Register(registry);
  TemplateInstance::Register(registry);
}
