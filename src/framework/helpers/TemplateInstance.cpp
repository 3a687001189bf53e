#include "framework/helpers/TemplateInstance.h"

#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"

namespace Core::HelperComponents {

void TemplateInstance::OnCreate() {
  if (!source) {
    engine::Log::Warning("TemplateInstance on " + gameObject().Name() + " names no template");
    return;
  }
  instance_ = &source->Instantiate(gameObject());
}

void TemplateInstance::Register(engine::ComponentRegistry& registry) {
  registry.Register<TemplateInstance>("TemplateInstance").Field("template", &TemplateInstance::source);
}

}  // namespace Core::HelperComponents
