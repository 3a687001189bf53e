/*
 * Joins the prefix to the version that the PEGFALL_VERSION macro fixes at build time and writes it
 * once; an object without a TextMesh is left alone.
 */
#include "app/BuildVersionText.h"

#include "platform/core/GameObject.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/render/TextMesh.h"

std::string BuildVersionText::Version() { return PEGFALL_VERSION; }

void BuildVersionText::OnCreate() {
  if (engine::TextMesh* text = GetComponent<engine::TextMesh>()) text->SetText(prefix + Version());
}

void BuildVersionText::Register(engine::ComponentRegistry& registry) {
  registry.Register<BuildVersionText>("BuildVersionText").Field("prefix", &BuildVersionText::prefix);
}
