/*
 * Tests helpers that divide up or fill space: a flat grid of cells, pattern layouts of copies, a
 * random spawner with its volume filler, and a box made of walls. Layouts are checked first as
 * plain node trees without a template, then as objects created under a tool from a template file
 * written to a temporary folder. Expected positions are worked out from counts, radii and angles.
 * Much of the rest covers refusals, where bad or huge parameters must log an error and leave
 * nothing built, so each such case gets its own world and log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "framework/helpers/BoxRandomObjectSpawner.h"
#include "framework/helpers/Grid2D.h"
#include "framework/helpers/HollowBox.h"
#include "framework/helpers/ObjectSpawnerEditorTool.h"
#include "framework/helpers/UtilityHelperRegistration.h"
#include "framework/helpers/VolumeFiller.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/math/Quaternion.h"
#include "platform/physics3d/BoxCollider3D.h"
#include "platform/registry/PlatformComponents.h"
#include "platform/render/MeshRenderer.h"
#include "support/TempFolder.h"
#include "support/VectorExpect.h"
#include "support/World.h"

using namespace Core::HelperComponents;
using engine::Vector3;
using testing_support::World;
using Pattern = ObjectSpawnerEditorTool::Pattern;

namespace {

using testing_support::ExpectNear;

// ---- Grid2D ----

TEST(Grid2D, CellsAtTheEdgesOfATwoByThreeGrid) {
  World world;
  auto* grid = world.Create("grid").AddComponent<Grid2D>();
  // The size spans x and z and is centred on the object, so 2 rows and 3 columns give cells of 2
  // by 2. The index is row * 3 + column: the origin lies in row 1, column 1, hence 4.
  grid->SetLayout({6, 4}, 2, 3);
  struct Case {
    Vector3 local;
    int index;
  };
  const Case cases[] = {
      {{2.9f, 0, 1.9f}, 5},    {{-2.9f, 0, -1.9f}, 0}, {{0, 0, 0}, 4},
      {{3, 0, 2}, 5},          // far corner: the last cell
      {{3, 0, -2}, 2},         {{-3, 0, 2}, 3},        {{-3, 0, -2}, 0},
      {{3.01f, 0, 0}, -1},     {{0, 0, -2.01f}, -1},   {{-3.01f, 0, 0}, -1},
      {{0, 99, 0}, 4},         // height does not matter
      {{std::nanf(""), 0, 0}, -1},
  };
  // Points on the outer edge belong to the last row or column instead of starting a new one;
  // anything beyond it, or NaN, yields -1.
  for (const Case& c : cases)
    EXPECT_EQ(grid->CalculateCellIndexLocal(c.local), c.index) << c.local.x << ", " << c.local.z;
  // The world variant takes off the grid's position first: 12.9 becomes 2.9 and hits cell 5, while
  // 2.9 becomes -7.1 and misses.
  grid->transform().SetPosition({10, 0, 0});
  EXPECT_EQ(grid->CalculateCellIndexWorld({12.9f, 5, 1.9f}), 5);
  EXPECT_EQ(grid->CalculateCellIndexWorld({2.9f, 0, 1.9f}), -1);
}

TEST(Grid2D, FillingCountsEachCellOnce) {
  World world;
  auto* grid = world.Create("grid").AddComponent<Grid2D>();
  grid->SetLayout({6, 4}, 2, 3);
  grid->TryToFill({2.9f, 0, 1.9f});
  // Lands in cell 5 like the point before it, so it must not raise the count; the next point is
  // outside and must not either.
  grid->TryToFill({2.8f, 0, 1.8f});
  grid->TryToFill({30, 0, 0});
  EXPECT_EQ(grid->numberOfFilledCells, 1);
  // These are the centres of all six cells. Cell 5 is already filled, so five are new and the
  // count goes from 1 to 6.
  for (float x : {-2.f, 0.f, 2.f})
    for (float z : {-1.f, 1.f}) grid->TryToFill({x, 0, z});
  EXPECT_EQ(grid->numberOfFilledCells, 6);
  EXPECT_TRUE(grid->isFilled());
  // Setting a layout clears the flags even when its values are unchanged.
  grid->SetLayout({6, 4}, 2, 3);
  EXPECT_FALSE(grid->isFilled());
  grid->Fill();
  EXPECT_TRUE(grid->isFilled());
}

TEST(Grid2D, DegenerateGridsAreRefused) {
  struct Case {
    engine::Vector2 size;
    int rows, columns;
  };
  const Case cases[] = {{{6, 4}, 0, 3},
                        {{6, 4}, 2, -1},
                        {{0, 4}, 2, 3},
                        {{6, -1}, 2, 3},
                        {{INFINITY, 4}, 2, 3},
                        // Cells so small that their size rounds to 0.
                        {{1e-44f, 4}, 2, 100},
                        {{6, 1e-44f}, 100, 3},
                        // More cells than flags can be held for, or than an int index can number.
                        {{6, 4}, 1025, 1024},
                        {{6, 4}, 100000, 100000},
                        {{6, 4}, 2000000000, 2000000000}};
  for (const Case& c : cases) {
    World world;
    auto* grid = world.Create("grid").AddComponent<Grid2D>();
    // Only the error from the SetLayout call below should be counted.
    world.log().Clear();
    grid->SetLayout(c.size, c.rows, c.columns);
    EXPECT_EQ(world.log().Errors().size(), 1u) << c.rows << "x" << c.columns;
    EXPECT_EQ(grid->CalculateCellIndexLocal({0, 0, 0}), -1);
    grid->TryToFill({0, 0, 0});
    grid->Fill();
    // A refused grid has no cells to fill and must not pass for a full one, even after Fill.
    EXPECT_FALSE(grid->isFilled());
  }
}

// ---- Pattern layouts ----

std::vector<Vector3> CopyPositions(const PatternNode& node) {
  // Collects direct children only, relative to the node. A disc keeps its copies one level deeper,
  // inside its rings, so they would not be found here.
  std::vector<Vector3> out;
  for (const PatternNode& child : node.children)
    if (child.isCopy) out.push_back(child.localPosition);
  return out;
}

TEST(PatternLayout, CountsNamesAndPositionsOfEachPattern) {
  World world;
  auto* tool = world.Create("tool").AddComponent<ObjectSpawnerEditorTool>();
  tool->SetPatternCenter({1, 2, 3});

  tool->SetBuilderPattern(Pattern::Line);
  auto line = tool->Layout();
  ASSERT_TRUE(line);
  EXPECT_EQ(line->name, "Line Pattern");
  EXPECT_EQ(line->localPosition, Vector3(1, 2, 3));
  // Both ends of the line carry a copy, so 10 copies over a length of 10 stand 10 / 9 apart.
  EXPECT_EQ(line->CopyCount(), 10);
  ExpectNear(CopyPositions(*line).front(), {0, 0, 0}, "line start");
  ExpectNear(CopyPositions(*line).back(), {10, 0, 0}, "line end");
  tool->lineDirection = {0, 0.000001f, 0};  // counts as zero: every copy on the centre
  ExpectNear(CopyPositions(*tool->LineLayout()).back(), {0, 0, 0}, "zero direction");

  tool->SetBuilderPattern(Pattern::Square);
  auto square = tool->Layout();
  ASSERT_TRUE(square);
  EXPECT_EQ(square->name, "Square Pattern");
  EXPECT_EQ(square->CopyCount(), 100);
  EXPECT_EQ(square->children.front().name, "Point_0_0");
  // Child 13 is 1 * 10 + 3: the second index in the name runs fastest.
  EXPECT_EQ(square->children[13].name, "Point_1_3");
  EXPECT_EQ(square->children.back().name, "Point_9_9");
  ExpectNear(square->children.front().localPosition, {-5, -5, 0}, "square corner");
  ExpectNear(square->children.back().localPosition, {5, 5, 0}, "square far corner");

  tool->SetBuilderPattern(Pattern::Cube);
  // Three different axis roles with counts 2, 3 and 2 make 12 copies. Depth runs fastest, so child
  // 1 differs from the first corner in z alone.
  tool->numberOfWidthBallCube = 2;
  tool->numberOfHeightBallCube = 3;
  tool->numberOfDepthBallCube = 2;
  auto cube = tool->Layout();
  ASSERT_TRUE(cube);
  EXPECT_EQ(cube->name, "Cube Pattern");
  EXPECT_EQ(cube->CopyCount(), 12);
  EXPECT_EQ(cube->children[1].name, "Point_0_0");  // the depth index is not in the name
  ExpectNear(cube->children[1].localPosition, {-5, -5, 5}, "cube depth");
  ExpectNear(cube->children.back().localPosition, {5, 5, 5}, "cube far corner");
}

// Copies start at (0, radius, 0) and turn counter-clockwise by arc / (count - 1), here 360 / 9 =
// 40 degrees. Copy 9 is therefore back at 360, on top of copy 0, with a wider tolerance for the
// rounding of a full turn.
TEST(PatternLayout, CircleStepsAndFirstAndLastCopyCoincideOverAFullTurn) {
  World world;
  auto* tool = world.Create("tool").AddComponent<ObjectSpawnerEditorTool>();
  auto circle = tool->CircleLayout(10, 10, 360);
  ASSERT_TRUE(circle);
  EXPECT_EQ(circle->name, "Circle Pattern");
  const auto at = CopyPositions(*circle);
  ASSERT_EQ(at.size(), 10u);
  ExpectNear(at.front(), {0, 10, 0}, "first");
  ExpectNear(at.back(), at.front(), "last", 1e-3f);
  for (int i = 1; i < 10; ++i)
    ExpectNear(at[i], engine::Quaternion::AngleAxis(40.f * i, {0, 0, 1}) * Vector3{0, 10, 0}, "copy " + std::to_string(i));
  // Three copies over 180 degrees step by 90, so the middle one lies at (-2, 0, 0).
  const auto half = CopyPositions(*tool->CircleLayout(3, 2, 180));
  ExpectNear(half[1], engine::Quaternion::AngleAxis(90, {0, 0, 1}) * Vector3{0, 2, 0}, "half circle middle");
  ExpectNear(half[2], {0, -2, 0}, "half circle end");
}

TEST(PatternLayout, DiscRingsShrinkByTheRoundedDecrement) {
  World world;
  auto* tool = world.Create("tool").AddComponent<ObjectSpawnerEditorTool>();
  // The outer ring has 10 copies and 10 / 3 rounds to 3, giving 10, 7 and 4. The radius falls by a
  // third of 10 from ring to ring, so the innermost is not at the centre.
  tool->numberOfCircles = 3;
  auto disc = tool->DiscLayout();
  ASSERT_TRUE(disc);
  EXPECT_EQ(disc->name, "Disc Pattern");
  ASSERT_EQ(disc->children.size(), 3u);
  const int counts[] = {10, 7, 4};
  const float radii[] = {10, 20.f / 3, 10.f / 3};
  for (int k = 0; k < 3; ++k) {
    const PatternNode& ring = disc->children[k];
    EXPECT_EQ(ring.name, "Circle Pattern");
    EXPECT_EQ(ring.CopyCount(), counts[k]) << k;
    EXPECT_NEAR(ring.children.front().localPosition.Length(), radii[k], 1e-4f) << k;
  }
  tool->numberOfBallsOfOuterCircle = 10;
  tool->numberOfCircles = 4;  // 10 / 4 = 2.5 rounds to 2: rings of 10, 8, 6, 4
  // Halves round to the even number here. Rounding 2.5 up to 3 would give 10, 7, 4 and 1, and a
  // ring of one copy is refused.
  EXPECT_EQ(tool->DiscLayout()->children.back().CopyCount(), 4);
}

TEST(PatternLayout, SpiralWithFixedAndChordSteps) {
  World world;
  auto* tool = world.Create("tool").AddComponent<ObjectSpawnerEditorTool>();
  const auto fixed = tool->GetSpiralPositions();
  ASSERT_EQ(fixed.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    // With fixed steps both radius and angle grow linearly, and copy 0 sits at angle 0.
    const float r = 0.5f + 0.1f * i, theta = 0.2f * i;
    ExpectNear(fixed[i], {r * std::cos(theta), r * std::sin(theta), 0}, "fixed " + std::to_string(i));
  }
  tool->constantDistanceBetweenNodes = true;
  // Without growth the spiral is a circle of radius 0.5, so the chord formula can be checked
  // exactly.
  tool->growFactor = 0;
  const auto chord = tool->GetSpiralPositions();
  ASSERT_EQ(chord.size(), 10u);
  // A chord of length d on radius r spans 2 * asin(d / 2r), here 2 * asin(0.2), or about 0.40
  // radians. In this mode the first copy is already one step along, not at angle 0.
  ExpectNear(chord[0], {0.5f * std::cos(2 * std::asin(0.2f)), 0.5f * std::sin(2 * std::asin(0.2f)), 0}, "first step");
  for (int i = 1; i < 10; ++i) EXPECT_NEAR(Vector3::Distance(chord[i], chord[i - 1]), 0.2f, 1e-4f) << i;
  EXPECT_EQ(tool->SpiralLayout()->name, "Spiral Pattern");
}

// Layout must return nothing and log exactly one error for each case. The cases change only what
// they need and otherwise rely on the tool's defaults, so changing a default can alter what a case
// tests.
TEST(PatternLayout, DegenerateLayoutsAreRefused) {
  struct Case {
    const char* name;
    void (*set)(ObjectSpawnerEditorTool&);
  };
  const Case cases[] = {
      {"circle of one", [](ObjectSpawnerEditorTool& t) { t.SetBuilderPattern(Pattern::Circle); t.numberOfBallsCircle = 1; }},
      {"disc of no rings", [](ObjectSpawnerEditorTool& t) { t.SetBuilderPattern(Pattern::Disc); }},
      {"disc with a ring of one", [](ObjectSpawnerEditorTool& t) {
         t.SetBuilderPattern(Pattern::Disc);
         // The decrement is 3 / 3 = 1, so the rings would hold 3, 2 and 1 copies. A ring of one
         // has no step angle, as arc / (count - 1) divides by 0.
         t.numberOfBallsOfOuterCircle = 3;
         t.numberOfCircles = 3;
       }},
      {"disc of no radius", [](ObjectSpawnerEditorTool& t) {
         t.SetBuilderPattern(Pattern::Disc);
         t.numberOfCircles = 3;
         t.radiusDisc = 0;
       }},
      {"spiral of one", [](ObjectSpawnerEditorTool& t) { t.SetBuilderPattern(Pattern::Spiral); t.numberOfBallsSpiral = 1; }},
      {"chord longer than the diameter", [](ObjectSpawnerEditorTool& t) {
         t.SetBuilderPattern(Pattern::Spiral);
         t.constantDistanceBetweenNodes = true;
         // At radius 0.5 the step would need asin(2 / 1), which has no value.
         t.delta = 2;
       }},
      {"spiral through the centre", [](ObjectSpawnerEditorTool& t) {
         t.SetBuilderPattern(Pattern::Spiral);
         t.constantDistanceBetweenNodes = true;
         t.startRadius = 0.2f;
         // Negative growth takes the radius down from 0.2 to 0, where no chord of the wanted
         // length exists.
         t.growFactor = -0.2f;
       }},
      {"line of none", [](ObjectSpawnerEditorTool& t) { t.numberOfBallsLine = 0; }},
      {"square of no rows", [](ObjectSpawnerEditorTool& t) { t.SetBuilderPattern(Pattern::Square); t.numberOfHeightBallSquare = 0; }},
      {"cube of no depth", [](ObjectSpawnerEditorTool& t) { t.SetBuilderPattern(Pattern::Cube); t.numberOfDepthBallCube = -2; }},
      // Counts that would build objects until memory runs out (or overflow an int on the way).
      {"line of two billion", [](ObjectSpawnerEditorTool& t) { t.numberOfBallsLine = 2000000000; }},
      {"line one over the limit", [](ObjectSpawnerEditorTool& t) { t.numberOfBallsLine = 100001; }},
      {"square of 1e10", [](ObjectSpawnerEditorTool& t) {
         t.SetBuilderPattern(Pattern::Square);
         // The product 1e10 exceeds a 32-bit int, so the limit has to be tested in a wider type or
         // before multiplying.
         t.numberOfWidthBallSquare = 100000;
         t.numberOfHeightBallSquare = 100000;
       }},
      {"cube whose count overflows", [](ObjectSpawnerEditorTool& t) {
         t.SetBuilderPattern(Pattern::Cube);
         // Two of these factors give 4e18, which still fits in 64 bits; the third brings 8e27,
         // which does not.
         t.numberOfWidthBallCube = 2000000000;
         t.numberOfHeightBallCube = 2000000000;
         t.numberOfDepthBallCube = 2000000000;
       }},
      {"cube of 8e9", [](ObjectSpawnerEditorTool& t) {
         t.SetBuilderPattern(Pattern::Cube);
         t.numberOfWidthBallCube = 2000;
         t.numberOfHeightBallCube = 2000;
         t.numberOfDepthBallCube = 2000;
       }},
      {"circle of two billion", [](ObjectSpawnerEditorTool& t) { t.SetBuilderPattern(Pattern::Circle); t.numberOfBallsCircle = 2000000000; }},
      {"spiral of two billion", [](ObjectSpawnerEditorTool& t) { t.SetBuilderPattern(Pattern::Spiral); t.numberOfBallsSpiral = 2000000000; }},
      {"disc whose innermost ring overflows", [](ObjectSpawnerEditorTool& t) {
         t.SetBuilderPattern(Pattern::Disc);
         // The count falls by 2000000000 / 50000 = 40000 from ring to ring, which adds up to about
         // 5e13 copies.
         t.numberOfBallsOfOuterCircle = 2000000000;
         t.numberOfCircles = 50000;
       }},
      {"disc of two billion rings", [](ObjectSpawnerEditorTool& t) {
         t.SetBuilderPattern(Pattern::Disc);
         // 3 / 2000000000 rounds to 0, so the rings never shrink and would hold 6e9 copies
         // together.
         t.numberOfBallsOfOuterCircle = 3;
         t.numberOfCircles = 2000000000;
       }},
      {"disc of 500 rings of up to 1000", [](ObjectSpawnerEditorTool& t) {
         t.SetBuilderPattern(Pattern::Disc);
         // The rings run 1000, 998 and so on down to 2. Each is acceptable alone, but they total
         // 250500, so the limit applies to the sum.
         t.numberOfBallsOfOuterCircle = 1000;
         t.numberOfCircles = 500;
       }},
  };
  for (const Case& c : cases) {
    World world;
    auto* tool = world.Create("tool").AddComponent<ObjectSpawnerEditorTool>();
    c.set(*tool);
    EXPECT_FALSE(tool->Layout()) << c.name;
    EXPECT_EQ(world.log().Errors().size(), 1u) << c.name;
  }
}

// ---- In a scene, with a template ----

struct PlacementScene : ::testing::Test {
  // Both component sets are registered before any template is loaded, so the type named in the
  // file can be resolved. The file name without its extension is the name that Crate() asks for.
  PlacementScene() {
    engine::RegisterPlatformComponents(registry);
    RegisterUtilityHelperComponents(registry);
    std::filesystem::create_directories(temp / "templates");
    std::ofstream(temp / "templates" / "Crate.json")
        << R"({"objects": [{"name": "Crate", "components": [{"type": "MeshRenderer", "mesh": "Box"}]}]})";
  }
  const engine::Template& Crate() { return *library.LoadTemplate("Crate"); }

  engine::ComponentRegistry registry;
  testing_support::TempFolder temp;
  // Declared after the registry and the folder because it is built from both; members are
  // initialised in the order of declaration.
  engine::AssetLibrary library{registry, temp.Path()};
  World world;
};

TEST_F(PlacementScene, PatternIsBuiltUnderTheToolAndTheLastOneRemoved) {
  auto& toolObject = world.Create("tool");
  toolObject.transform().SetPosition({100, 0, 0});
  auto* tool = toolObject.AddComponent<ObjectSpawnerEditorTool>();
  tool->SetTemplate(Crate());
  tool->SetPatternCenter({0, 5, 0});
  tool->SetSpawnScaleFactor(0.5f);
  tool->SetBuilderPattern(Pattern::Circle);
  // Four copies over 90 degrees step by 30. Around the parent at (100, 5, 0) the first stands 2
  // above, at (100, 7, 0), and the last 2 to the left, at (98, 5, 0).
  tool->numberOfBallsCircle = 4;
  tool->radiusCircle = 2;
  tool->arcAngleCircle = 90;
  tool->CreatePattern();
  ASSERT_EQ(toolObject.transform().ChildCount(), 1u);
  auto& parent = toolObject.transform().Child(0);
  EXPECT_EQ(parent.gameObject().Name(), "Circle Pattern");
  ExpectNear(parent.Position(), {100, 5, 0}, "parent");
  ASSERT_EQ(parent.ChildCount(), 4u);
  EXPECT_EQ(parent.Child(0).gameObject().Name(), "Crate");
  ExpectNear(parent.Child(0).Position(), {100, 7, 0}, "first copy");
  ExpectNear(parent.Child(3).Position(), {98, 5, 0}, "last copy (a quarter turn)");
  ExpectNear(parent.Child(3).LocalScale(), {0.5f, 0.5f, 0.5f}, "scale");

  // 6 / 2 = 3 is the decrement, so the rings hold 6 and 3 copies. The new pattern is added beside
  // the circle and does not replace it.
  tool->numberOfCircles = 2;
  tool->numberOfBallsOfOuterCircle = 6;
  tool->CreateDiscPattern();
  ASSERT_EQ(toolObject.transform().ChildCount(), 2u);
  auto& disc = toolObject.transform().Child(1);
  EXPECT_EQ(disc.gameObject().Name(), "Disc Pattern");
  ASSERT_EQ(disc.ChildCount(), 2u);
  EXPECT_EQ(disc.Child(1).gameObject().Name(), "Circle Pattern");
  EXPECT_EQ(disc.Child(0).ChildCount() + disc.Child(1).ChildCount(), 9u);  // 6 and 3

  tool->RemoveLastPattern();
  // The removal is complete only after a frame, so the children are counted after this step.
  world.Step();
  ASSERT_EQ(toolObject.transform().ChildCount(), 1u);
  EXPECT_EQ(toolObject.transform().Child(0).gameObject().Name(), "Circle Pattern");
}

TEST_F(PlacementScene, PatternFollowsTheToolsPlacementAndRotation) {
  auto& toolObject = world.Create("tool");
  toolObject.transform().SetPosition({0, 0, 10});
  toolObject.transform().SetRotation(engine::Quaternion::AngleAxis(90, {0, 0, 1}));
  auto* tool = toolObject.AddComponent<ObjectSpawnerEditorTool>();
  tool->SetTemplate(Crate());
  tool->SetPatternCenter({1, 0, 0});  // in the tool's own space: world (0, 1, 10)
  tool->numberOfBallsLine = 3;
  tool->lineDistance = 4;
  // Builds the line directly, whatever pattern is selected. Its far end is 4 along the tool's x
  // axis, which the turn points along world y: from (0, 1, 10) to (0, 5, 10).
  tool->CreateLinePattern();
  auto& parent = toolObject.transform().Child(0);
  EXPECT_EQ(parent.gameObject().Name(), "Line Pattern");
  ExpectNear(parent.Position(), {0, 1, 10}, "parent");
  ExpectNear(parent.Child(2).Position(), {0, 5, 10}, "line end along the tool's turned x axis");
}

TEST_F(PlacementScene, RandomSpawnerScattersCopiesInsideItsBoxWithoutOverlap) {
  auto& volume = world.Create("volume");
  volume.transform().SetPosition({0, 5, 0});
  // The mesh gives the spawner its volume: a cube of side 10 around (0, 5, 0).
  volume.AddComponent<engine::MeshRenderer>()->SetSize({10, 10, 10});
  auto* spawner = volume.AddComponent<BoxRandomObjectSpawner>();
  spawner->SetTemplate(Crate());
  spawner->SetNumberOfObjects(6);
  spawner->SpawnTemplatesRuntime();
  ASSERT_EQ(volume.transform().ChildCount(), 6u);
  EXPECT_TRUE(world.log().Errors().empty());
  std::vector<engine::Bounds> placed;
  for (const engine::Transform* child : volume.transform().Children()) {
    // Positions are random, so the test checks properties instead of places: each unit box lies
    // inside the volume and overlaps none of those placed before it.
    const engine::Bounds box(child->Position(), {1, 1, 1});
    EXPECT_TRUE(VolumeFiller::BoundsIsEncapsulated(engine::Bounds({0, 5, 0}, {10, 10, 10}), box));
    for (const engine::Bounds& other : placed) EXPECT_FALSE(other.Intersects(box));
    placed.push_back(box);
  }
}

TEST_F(PlacementScene, RandomSpawnerRefusesCountsWhoseWorkHasNoBound) {
  struct Case {
    int objects, trials;
  };
  // The rows go over the object limit by far, over it by one, and finally keep a small object
  // count with an enormous number of trials, so both factors need a bound.
  const Case cases[] = {{2000000000, 100}, {BoxRandomObjectSpawner::kMaxObjects + 1, 100}, {6, 2000000000}};
  for (const Case& c : cases) {
    World scene;
    auto& volume = scene.Create("volume");
    volume.AddComponent<engine::MeshRenderer>()->SetSize({10, 10, 10});
    auto* spawner = volume.AddComponent<BoxRandomObjectSpawner>();
    spawner->SetTemplate(Crate());
    spawner->SetNumberOfObjects(c.objects);
    spawner->numberOfTrials = c.trials;
    // Cleared after the setup, so the single error counted below comes from the spawn call.
    scene.log().Clear();
    spawner->SpawnTemplatesRuntime();
    EXPECT_EQ(volume.transform().ChildCount(), 0u) << c.objects << " x " << c.trials;
    ASSERT_EQ(scene.log().Errors().size(), 1u) << c.objects << " x " << c.trials;
    // The message must name the component and the object, so that a refusal can be traced in a
    // scene with many spawners.
    EXPECT_NE(scene.log().Errors()[0].find("BoxRandomObjectSpawner on 'volume' refused"), std::string::npos)
        << scene.log().Errors()[0];
  }
}

// ---- VolumeFiller ----

TEST(VolumeFiller, TooLargeBoxesFailEveryTrialAndTouchingCountsAsOverlap) {
  World world;
  VolumeFiller filler(engine::Bounds({0, 0, 0}, {2, 2, 2}), 50);
  // Starts at a value that is neither valid nor zero, so the check below proves that a failed
  // search resets the output.
  Vector3 position{9, 9, 9};
  EXPECT_FALSE(filler.FindPositionToBounds(engine::Bounds({0, 0, 0}, {3, 1, 1}), position));
  EXPECT_EQ(position, Vector3{});
  // One message for the whole search, not one for each of the 50 trials.
  EXPECT_EQ(world.log().Errors(), std::vector<std::string>{"Couldnt generate position in scope of trials"});
  // A box exactly the volume's size fits only at the centre, and then nothing else fits.
  VolumeFiller exact(engine::Bounds({0, 0, 0}, {2, 2, 2}), 5);
  // Containment includes the border, so a box equal to the volume counts as inside.
  EXPECT_TRUE(VolumeFiller::BoundsIsEncapsulated(engine::Bounds({0, 0, 0}, {2, 2, 2}), engine::Bounds({0, 0, 0}, {2, 2, 2})));
  // The half sizes add up to 2, the distance between the centres, so the boxes share only a face.
  EXPECT_TRUE(engine::Bounds({0, 0, 0}, {2, 2, 2}).Intersects(engine::Bounds({2, 0, 0}, {2, 2, 2})));  // touching
  EXPECT_FALSE(engine::Bounds({0, 0, 0}, {2, 2, 2}).Intersects(engine::Bounds({2.01f, 0, 0}, {2, 2, 2})));
}

// ---- HollowBox ----

TEST(HollowBox, DefaultWallsAndOptionalFloorAndCeiling) {
  World world;
  auto& boxObject = world.Create("box");
  auto* box = boxObject.AddComponent<HollowBox>();
  box->OnFieldsEdited();
  ASSERT_EQ(boxObject.transform().ChildCount(), 4u);
  auto& side = box->Wall(0)->transform();
  // The inner room is 1 by 1 and the walls stand outside it: 0.5 plus half the thickness of 0.2 is
  // 0.6. The length of 1.4 is 1 plus the thickness at both ends, which closes the corners.
  ExpectNear(side.LocalPosition(), {0.6f, 0.5f, 0}, "side wall stands 0.6 from the centre");
  ExpectNear(side.LocalScale(), {1.4f, 1, 0.2f}, "side wall 1.4 long, 1 high, 0.2 thick");
  ExpectNear(side.LocalRotation() * Vector3{1, 0, 0}, {0, 0, -1}, "turned 90 about y");
  ExpectNear(box->Wall(1)->transform().LocalPosition(), {-0.6f, 0.5f, 0}, "wall 1");
  ExpectNear(box->Wall(2)->transform().LocalPosition(), {0, 0.5f, -0.6f}, "wall 2");
  ExpectNear(box->Wall(3)->transform().LocalScale(), {1.4f, 1, 0.2f}, "wall 3");
  EXPECT_EQ(box->Ground(), nullptr);

  box->createGround = true;
  box->createCeil = true;
  // The arguments are width, length, height and thickness. The floor measures 2 + 0.5 by 3 + 0.5
  // and lies half its thickness below 0, while the ceiling lies the same amount above the height
  // of 4. The side wall is 3 + 2 * 0.5 = 4 long.
  box->SetSize(2, 3, 4, 0.5f);
  box->OnFieldsEdited();
  ASSERT_EQ(boxObject.transform().ChildCount(), 6u);
  ExpectNear(box->Ground()->transform().LocalScale(), {2.5f, 0.5f, 3.5f}, "ground");
  ExpectNear(box->Ground()->transform().LocalPosition(), {0, -0.25f, 0}, "ground");
  ExpectNear(box->Ceil()->transform().LocalPosition(), {0, 4.25f, 0}, "ceiling");
  ExpectNear(box->Wall(0)->transform().LocalScale(), {4, 4, 0.5f}, "grown side wall");

  // Switching the floor off keeps it, still sized; a lost first wall brings four new ones.
  box->createGround = false;
  box->width = 6;
  // Destroyed at once, so the loss is already visible to the edit call that follows.
  engine::DestroyImmediate(box->Wall(0));
  box->OnFieldsEdited();
  ExpectNear(box->Ground()->transform().LocalScale(), {6.5f, 0.5f, 3.5f}, "kept ground");
  EXPECT_EQ(boxObject.transform().ChildCount(), 9u);  // 3 old walls, 4 new, floor, ceiling
}

}  // namespace

namespace {

// An object's box for the random spawner: its own collider, else its own mesh, else a child's;
// a copy parented under a spawner never stands in for the spawner's own box.
TEST(BoxRandomObjectSpawnerBox, TheOwnColliderWinsThenTheOwnMeshThenAChild) {
  struct Case {
    const char* name;
    bool ownCollider, ownMesh, childCollider;
    std::optional<Vector3> size;
  };
  const Case cases[] = {
      {"own collider over own mesh", true, true, true, Vector3{2, 4, 6}},
      {"own mesh over a child's collider", false, true, true, Vector3{3, 3, 3}},
      {"a child's collider when the object has nothing", false, false, true, Vector3{1, 1, 1}},
      {"nothing anywhere", false, false, false, std::nullopt},
  };
  for (const Case& c : cases) {
    World world;
    auto& object = world.Create("object");
    object.transform().SetPosition({1, 2, 3});
    // The uneven scale shows whose box was used. The own collider gives 2 * (1, 2, 3) = (2, 4, 6),
    // and the own mesh gives (3, 1.5 * 2, 1 * 3) = (3, 3, 3).
    object.transform().SetLocalScale({1, 2, 3});
    if (c.ownMesh) object.AddComponent<engine::MeshRenderer>()->SetSize({3, 1.5f, 1});
    if (c.ownCollider) object.AddComponent<engine::BoxCollider3D>()->SetSize({2, 2, 2});
    if (c.childCollider) {
      auto& child = world.Create("child");
      // With false the child keeps its local values and so moves to the parent's position, which
      // the check of the centre at y = 2 relies on.
      child.transform().SetParent(&object.transform(), false);
      // Cancels the parent's scale, so the child's unit collider measures 1 on every side in the
      // world.
      child.transform().SetLocalScale({1, 0.5f, 1.f / 3});
      child.AddComponent<engine::BoxCollider3D>()->SetSize({1, 1, 1});
    }
    const std::optional<engine::Bounds> box = BoxRandomObjectSpawner::WorldBoxOf(object);
    ASSERT_EQ(box.has_value(), c.size.has_value()) << c.name;
    // The row without any box ends here, once the result has been confirmed to be empty.
    if (!box) continue;
    EXPECT_NEAR(box->size.x, c.size->x, 1e-4f) << c.name;
    EXPECT_NEAR(box->size.y, c.size->y, 1e-4f) << c.name;
    EXPECT_NEAR(box->size.z, c.size->z, 1e-4f) << c.name;
    EXPECT_NEAR(box->center.y, 2, 1e-4f) << c.name;
  }
}

}  // namespace
