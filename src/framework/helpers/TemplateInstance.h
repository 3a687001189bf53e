#pragma once

#include <string>

#include "platform/assets/TemplateRef.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {
class ComponentRegistry;
}

namespace Core::HelperComponents {

// Places a copy of a template under its own object when it is created, so that a scene file
// includes a reusable piece (the diagnostics, say) with one object. The copy is made in the
// creation step, before the scene's first frame, so its components start with the scene's own.
// The copy belongs to this object and goes with it.
class TemplateInstance : public engine::Component {
 public:
  engine::TemplateRef source;

  // The copy made, or empty before creation, without a template, or once it is destroyed.
  engine::GameObject* Instance() const { return instance_.Get(); }

  void OnCreate() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  std::string LoopThroughAncestors() const;

  engine::Ref<engine::GameObject> instance_;
  bool placing_ = false;  // while its copy is being made (and the copy's components created)
};

}  // namespace Core::HelperComponents
