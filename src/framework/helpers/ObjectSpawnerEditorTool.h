#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/helpers/PatternNode.h"
#include "platform/assets/TemplateRef.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace engine {
class ComponentRegistry;
class GameObject;
class Transform;
}  // namespace engine

namespace Core::HelperComponents {

// Lays copies of a template out in a geometric pattern under a new parent object ("Line
// Pattern", "Square Pattern", ...), a child of the tool placed at patternCenter. Designers run
// it on scene files with pegfall-author; CreatePattern builds the same layout in a live scene.
//
// Spacing: a line runs from the centre along lineDirection for lineDistance, its copies evenly
// spaced from end to end; a square spreads its copies evenly over widthSquare x heightSquare in
// the x/y plane, centred (a cube likewise over width x height x depth); one copy along an axis
// sits on the centre. Copies are scaled by spawnScaleFactor. A circle's copies stand radius away
// along the local up axis turned about z in equal steps of arc / (count - 1) degrees.
//
// Layouts that cannot be built are refused with an error and build nothing: a ring (circle or
// disc ring) of fewer than 2 copies, a disc of no rings or of radius 0, a spiral of fewer than 2
// copies or one whose chord step cannot be met at some radius, a line, square or cube count
// below 1, and any pattern of more than kMaxCopies copies in all.
class ObjectSpawnerEditorTool : public engine::Component {
 public:
  enum class Pattern { Line = 0, Square = 1, Circle = 2, Disc = 3, Spiral = 4, Cube = 5 };
  // Far more copies than a level holds; a count beyond it (a slip of the keyboard) would build
  // objects until memory runs out.
  static constexpr long long kMaxCopies = 100000;

  int numberOfBallsLine = 10;
  engine::Vector3 lineDirection{1, 0, 0};
  float lineDistance = 10;
  int numberOfBallsCircle = 10;
  float radiusCircle = 10;
  float arcAngleCircle = 360;
  int numberOfBallsOfOuterCircle = 10;
  float radiusDisc = 10;
  float arcAngleDisc = 360;
  int numberOfCircles = 0;
  float widthSquare = 10, heightSquare = 10;
  int numberOfWidthBallSquare = 10, numberOfHeightBallSquare = 10;
  int numberOfBallsSpiral = 10;
  float startRadius = 0.5f;
  float growFactor = 0.1f;
  float delta = 0.2f;
  bool constantDistanceBetweenNodes = false;
  float widthCube = 10, heightCube = 10, depthCube = 10;
  int numberOfWidthBallCube = 10, numberOfHeightBallCube = 10, numberOfDepthBallCube = 10;

  // Builds the pattern named by builderPattern in the scene.
  void CreatePattern();
  void CreateLinePattern();
  void CreateBoxPatter();
  void CreateCirclePattern();
  engine::Transform* CreateCirclePattern(int ballCount, float r, float arc);
  void CreateDiscPattern();
  void CreateSpiralPattern();
  void CreateCubePattern();
  // Destroys the pattern built last (nothing when there is none, or it is gone).
  void RemoveLastPattern();

  engine::GameObject& SpawnParent(const std::string& name);
  engine::GameObject* SpawnTemplate(engine::Vector3 localPos, engine::Transform& parent);
  // The spiral's copy positions; empty (after an error) for a spiral that cannot be built.
  std::vector<engine::Vector3> GetSpiralPositions() const;

  // The layouts themselves, with no scene; nullopt after an error for a refused one.
  std::optional<PatternNode> Layout() const;
  std::optional<PatternNode> LineLayout() const;
  std::optional<PatternNode> SquareLayout() const;
  std::optional<PatternNode> CircleLayout(int ballCount, float r, float arc) const;
  std::optional<PatternNode> DiscLayout() const;
  std::optional<PatternNode> SpiralLayout() const;
  std::optional<PatternNode> CubeLayout() const;

  Pattern BuilderPattern() const { return builderPattern; }
  void SetBuilderPattern(Pattern pattern) { builderPattern = pattern; }
  engine::Vector3 PatternCenter() const { return patternCenter; }
  void SetPatternCenter(engine::Vector3 center) { patternCenter = center; }
  float SpawnScaleFactor() const { return spawnScaleFactor; }
  void SetSpawnScaleFactor(float factor) { spawnScaleFactor = factor; }
  const engine::TemplateRef& TemplateObject() const { return Template; }
  void SetTemplate(engine::TemplateRef templateRef) { Template = templateRef; }

  static void Register(engine::ComponentRegistry& registry);

 private:
  void Build(const std::optional<PatternNode>& layout);
  void BuildChildren(const PatternNode& node, engine::GameObject& parent);
  std::optional<PatternNode> GridLayout(const char* kind, engine::Vector3 size, int countX, int countY,
                                        int countZ) const;

  Pattern builderPattern = Pattern::Line;
  engine::Vector3 patternCenter;
  float spawnScaleFactor = 1;
  engine::TemplateRef Template;
  engine::Ref<engine::GameObject> lastPattern_;
};

}  // namespace Core::HelperComponents
