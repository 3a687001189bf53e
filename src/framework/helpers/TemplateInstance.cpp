#include "framework/helpers/TemplateInstance.h"

#include <string>

#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"

namespace Core::HelperComponents {

void TemplateInstance::OnCreate() {
  if (!source) {
    engine::Log::Warning("TemplateInstance on " + gameObject().Name() + " names no template");
    return;
  }
  if (const std::string loop = LoopThroughAncestors(); !loop.empty()) {
    engine::Log::Error("TemplateInstance on " + gameObject().Name() + " would place '" + source->Name() +
                       "' inside a copy of itself (" + loop + "); it places nothing");
    return;
  }
  placing_ = true;
  instance_ = &source->Instantiate(gameObject());
  placing_ = false;
}

// A template that includes itself, directly or through others, would be copied without end:
// each copy's TemplateInstance makes the next. The copies under way are those of the
// TemplateInstances above this object that are placing theirs now; the chain of their
// templates, ending with this one's, when one of them is this one's template.
std::string TemplateInstance::LoopThroughAncestors() const {
  std::string chain = source->Name();
  bool loops = false;
  for (const engine::GameObject* above = gameObject().ParentObject(); above; above = above->ParentObject()) {
    const auto* outer = above->GetComponent<TemplateInstance>();
    if (!outer || !outer->placing_) continue;
    chain = outer->source->Name() + " -> " + chain;
    if (outer->source == source) {
      loops = true;
      break;
    }
  }
  return loops ? chain : std::string();
}

void TemplateInstance::Register(engine::ComponentRegistry& registry) {
  registry.Register<TemplateInstance>("TemplateInstance").Field("template", &TemplateInstance::source);
}

}  // namespace Core::HelperComponents
