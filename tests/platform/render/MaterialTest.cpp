/*
 * Checks that a material shared by several renderers is copied for a renderer on its first write
 * access, so a tint stays with one object. Reading goes through RenderedMaterial(), which gives
 * the shared material until a copy exists; material() makes the copy and returns it from then on.
 * The tests follow that path from direct calls and from objects built out of scene text, then
 * check the material itself as a plain value.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/render/Material.h"
#include "platform/assets/ObjectTreeReader.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/registry/JsonText.h"
#include "platform/registry/PlatformComponents.h"
#include "platform/render/MeshRenderer.h"
#include "support/World.h"

using engine::Color;
using engine::Material;
using engine::MeshRenderer;
using testing_support::World;

namespace {

// Two renderers on one shared material. Members are initialised in the order they are declared,
// and Add() uses both the world and the shared material, so those two must stay above left and
// right.
struct Catchers {
  World world;
  std::shared_ptr<Material> shared = std::make_shared<Material>("catcher");
  MeshRenderer* left = Add("left");
  MeshRenderer* right = Add("right");

  MeshRenderer* Add(const char* name) {
    auto* renderer = world.Create(name).AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(shared);
    return renderer;
  }
};

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

TEST(MaterialCopyOnWrite, TintingOneRendererLeavesTheSharedMaterialAndTheOthersAlone) {
  Catchers c;
  c.shared->EnableKeyword("GLOW");
  c.shared->SetInt("stripes", 3);

  // The first material() call makes the copy and the second reaches the same one, so both changes
  // end up together on left's material.
  c.left->material().SetMainColor(kRed);
  c.left->material().DisableKeyword("GLOW");

  EXPECT_EQ(c.shared->MainColor(), Color::White());
  EXPECT_TRUE(c.shared->IsKeywordEnabled("GLOW"));
  EXPECT_FALSE(c.right->HasOwnMaterial());
  EXPECT_EQ(&c.right->RenderedMaterial(), c.shared.get());
  // The copy started from the shared material and keeps what was not changed.
  ASSERT_TRUE(c.left->HasOwnMaterial());
  EXPECT_EQ(c.left->RenderedMaterial().MainColor(), kRed);
  EXPECT_EQ(c.left->RenderedMaterial().GetInt("stripes"), 3);
  EXPECT_FALSE(c.left->RenderedMaterial().IsKeywordEnabled("GLOW"));
}

TEST(MaterialCopyOnWrite, EachRendererGetsItsOwnCopyMadeOnlyOnce) {
  Catchers c;
  Material& leftCopy = c.left->material();
  leftCopy.SetMainColor(kRed);
  c.right->material().SetMainColor(kBlue);

  // Compares addresses, not values: a second copy would be equal in content but would leave the
  // reference held above pointing at something else.
  EXPECT_EQ(&c.left->material(), &leftCopy) << "a second write must not copy again";
  EXPECT_EQ(c.left->material().MainColor(), kRed);
  EXPECT_EQ(c.right->RenderedMaterial().MainColor(), kBlue);
  EXPECT_NE(&c.left->RenderedMaterial(), &c.right->RenderedMaterial());
}

TEST(MaterialCopyOnWrite, WritingTheSharedMaterialReachesOnlyRenderersStillSharingIt) {
  Catchers c;
  // Called only for its side effect. The copy is taken before the queue changes, which is why left
  // still reads the opaque queue below.
  c.left->material();  // left now has its own copy, taken while the asset was white
  c.shared->SetRenderQueue(Material::kTransparentQueue);
  EXPECT_EQ(c.right->RenderedMaterial().RenderQueue(), Material::kTransparentQueue);
  EXPECT_EQ(c.left->RenderedMaterial().RenderQueue(), Material::kOpaqueQueue);

  c.left->SetSharedMaterial(c.shared);  // back to the asset: the own copy is dropped
  EXPECT_FALSE(c.left->HasOwnMaterial());
  EXPECT_EQ(c.left->RenderedMaterial().RenderQueue(), Material::kTransparentQueue);
}

// A colour authored on the renderer tints its own copy, so every object made from one template
// starts with that colour and can be recoloured alone.
TEST(MaterialCopyOnWrite, AColourFromTheFileTintsEachMadeObjectsOwnCopy) {
  engine::ComponentRegistry registry;
  engine::RegisterPlatformComponents(registry);
  World world;
  const auto tree = engine::ObjectTreeReader(registry, nullptr)
                        .Read(engine::ParseJsonText(R"({"objects": [{"name": "Coin",
        "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "color": "#FF0000"}]}]})"),
                              engine::ObjectTreeReader::Shape::Scene);
  // Building the same tree twice gives two separate coins, as two objects made from one template
  // would be.
  tree->Build(world.scene());
  tree->Build(world.scene());
  const auto coins = world.scene().FindComponents<MeshRenderer>();
  ASSERT_EQ(coins.size(), 2u);
  for (MeshRenderer* coin : coins) {
    EXPECT_TRUE(coin->HasOwnMaterial());
    EXPECT_EQ(coin->RenderedMaterial().MainColor(), kRed);
  }
  // Were the authored colour put on a material common to both coins, this write would turn the
  // second one blue as well.
  coins[0]->material().SetMainColor(kBlue);
  EXPECT_EQ(coins[1]->RenderedMaterial().MainColor(), kRed);
}

TEST(MaterialValue, KeywordsStaySortedAndUniqueAndIntsFallBack) {
  Material m;
  m.EnableKeyword("RIM");
  m.EnableKeyword("GLOW");
  // Enabling a keyword again adds no second entry, and disabling one that is absent changes
  // nothing.
  m.EnableKeyword("RIM");
  EXPECT_EQ(m.Keywords(), (std::vector<std::string>{"GLOW", "RIM"}));
  m.DisableKeyword("ABSENT");
  m.DisableKeyword("GLOW");
  EXPECT_EQ(m.Keywords(), (std::vector<std::string>{"RIM"}));

  EXPECT_FALSE(m.HasInt("tier"));
  // The second argument is what comes back while the name has no value; after the two SetInt calls
  // the later value, 4, wins over it.
  EXPECT_EQ(m.GetInt("tier", -1), -1);
  m.SetInt("tier", 2);
  m.SetInt("tier", 4);
  EXPECT_EQ(m.GetInt("tier", -1), 4);

  Material copy = m;
  copy.SetInt("tier", 5);
  EXPECT_EQ(m.GetInt("tier"), 4) << "a material is a value: copies do not share state";
  EXPECT_NE(copy, m);
}

}  // namespace
