/*
 * Turns pattern settings into a tree of PatternNode values and then turns that tree into scene
 * objects. The layout methods only compute: they check the settings, log a refusal and return
 * nothing, or return a parent node with its copies as children. Build is the one step from layout
 * to scene; it spawns the parent, walks the tree and remembers the result for RemoveLastPattern.
 * Checks on counts come before the nodes are made, so a refused pattern leaves no partial objects
 * behind.
 */
#include "framework/helpers/ObjectSpawnerEditorTool.h"

#include <cmath>
#include <limits>

#include "platform/assets/Template.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/registry/ComponentRegistry.h"

namespace Core::HelperComponents {

using engine::Vector3;

namespace {

constexpr float kZeroDirection = 0.00001f;

// Only logs; the caller must still return an empty result itself.
void Refuse(const std::string& what) { engine::Log::Error("ObjectSpawnerEditorTool: " + what + "; nothing was built"); }

// True (after the error) when a pattern would have more copies than the tool makes.
bool TooMany(std::int64_t copies, const char* kind) {
  // The limit is inclusive: 100000 copies pass and 100001 are refused. The count is 64-bit so that
  // totals multiplied from several settings arrive here whole.
  if (copies <= ObjectSpawnerEditorTool::kMaxCopies) return false;
  Refuse(std::string("a ") + kind + " of " + std::to_string(copies) + " copies is more than " +
         std::to_string(ObjectSpawnerEditorTool::kMaxCopies));
  return true;
}

// Evenly from -size/2 to +size/2 over `count` places; one place sits on the centre.
float Spread(float size, int count, int index) {
  // A size of 10 over 5 places gives -5, -2.5, 0, 2.5 and 5. The test on count also keeps the
  // divisor from being 0.
  return count > 1 ? -size / 2 + size * static_cast<float>(index) / static_cast<float>(count - 1) : 0.f;
}

}  // namespace

// A value outside the enum falls through to nullopt with no error logged, so Build then does
// nothing. A new pattern needs a case here and an entry in Register.
std::optional<PatternNode> ObjectSpawnerEditorTool::Layout() const {
  switch (builderPattern) {
    case Pattern::Line: return LineLayout();
    case Pattern::Square: return SquareLayout();
    case Pattern::Circle: return CircleLayout(numberOfBallsCircle, radiusCircle, arcAngleCircle);
    case Pattern::Disc: return DiscLayout();
    case Pattern::Spiral: return SpiralLayout();
    case Pattern::Cube: return CubeLayout();
  }
  return std::nullopt;
}

std::optional<PatternNode> ObjectSpawnerEditorTool::LineLayout() const {
  if (numberOfBallsLine < 1) {
    Refuse("a line needs at least 1 copy, not " + std::to_string(numberOfBallsLine));
    return std::nullopt;
  }
  if (TooMany(numberOfBallsLine, "line")) return std::nullopt;
  // A direction too short to normalise becomes zero, which stacks all the copies on the centre
  // instead of refusing the line.
  const Vector3 direction = lineDirection.Length() < kZeroDirection ? Vector3{} : lineDirection.Normalized();
  PatternNode parent = PatternNode::Parent("Line", patternCenter);
  for (int i = 0; i < numberOfBallsLine; ++i) {
    // The first copy stands at 0 and the last at the full lineDistance: 5 copies over 10 units
    // stand 2.5 apart. A single copy would divide 0 by 0, hence the separate case.
    const float along =
        numberOfBallsLine > 1 ? lineDistance * static_cast<float>(i) / static_cast<float>(numberOfBallsLine - 1) : 0.f;
    parent.children.push_back(PatternNode::Copy(direction * along));
  }
  return parent;
}

std::optional<PatternNode> ObjectSpawnerEditorTool::GridLayout(const char* kind, Vector3 size, int countX, int countY,
                                                               int countZ) const {
  if (countX < 1 || countY < 1 || countZ < 1) {
    Refuse(std::string(kind) + " patterns need at least 1 copy along each side");
    return std::nullopt;
  }
  // Two counts below 2^31 multiply within 64 bits; the third can overflow them, so the count
  // stops at the largest 64-bit number (every count here is at least 1).
  const std::int64_t face = std::int64_t{countX} * countY;
  constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
  // Dividing first tells whether the product fits without computing it; countZ is at least 1 by
  // now, so the division is valid.
  if (TooMany(face <= kLargest / countZ ? face * countZ : kLargest, kind)) return std::nullopt;
  PatternNode parent = PatternNode::Parent(kind, patternCenter);
  // The z index varies fastest. Names carry only the x and y indices, so cube copies that differ
  // only in depth share a name such as Point_2_3.
  for (int i = 0; i < countX; ++i)
    for (int j = 0; j < countY; ++j)
      for (int k = 0; k < countZ; ++k)
        parent.children.push_back(PatternNode::Copy(
            {Spread(size.x, countX, i), Spread(size.y, countY, j), Spread(size.z, countZ, k)},
            "Point_" + std::to_string(i) + "_" + std::to_string(j)));
  return parent;
}

std::optional<PatternNode> ObjectSpawnerEditorTool::SquareLayout() const {
  // A square is a grid one layer deep; with a single place along z, Spread puts every copy at z =
  // 0.
  return GridLayout("Square", {widthSquare, heightSquare, 0}, numberOfWidthBallSquare, numberOfHeightBallSquare, 1);
}

std::optional<PatternNode> ObjectSpawnerEditorTool::CubeLayout() const {
  return GridLayout("Cube", {widthCube, heightCube, depthCube}, numberOfWidthBallCube, numberOfHeightBallCube,
                    numberOfDepthBallCube);
}

// Takes its numbers as parameters, not from the fields, so that the disc can build its rings with
// it. The first copy stands at angle 0 and the last at the full arc: 5 copies over 180 degrees
// stand at 0, 45, 90, 135 and 180.
std::optional<PatternNode> ObjectSpawnerEditorTool::CircleLayout(int ballCount, float r, float arc) const {
  if (ballCount < 2) {
    Refuse("a circle needs at least 2 copies, not " + std::to_string(ballCount));
    return std::nullopt;
  }
  if (TooMany(ballCount, "circle")) return std::nullopt;
  PatternNode parent = PatternNode::Parent("Circle", patternCenter);
  const float step = arc / static_cast<float>(ballCount - 1);
  for (int i = 0; i < ballCount; ++i) {
    const Vector3 direction = engine::Quaternion::AngleAxis(step * static_cast<float>(i), {0, 0, 1}) * Vector3::Up();
    parent.children.push_back(PatternNode::Copy(direction * r));
  }
  return parent;
}

std::optional<PatternNode> ObjectSpawnerEditorTool::DiscLayout() const {
  if (numberOfCircles < 1) {
    Refuse("a disc needs at least 1 ring, not " + std::to_string(numberOfCircles));
    return std::nullopt;
  }
  const float spacing = radiusDisc / static_cast<float>(numberOfCircles);
  // The copies each ring loses against the next one out, in proportion to the radius lost. With 10
  // outer copies, radius 10 and 4 rings, spacing is 2.5 and shrink is 2.5, which rounds to 2; the
  // rings then hold 10, 8, 6 and 4 copies at radii 10, 7.5, 5 and 2.5.
  const float shrink = spacing / radiusDisc * static_cast<float>(numberOfBallsOfOuterCircle);
  if (!std::isfinite(shrink)) {  // a radius of 0 (or not a number) gives no ring spacing at all
    Refuse("a disc needs a radius other than 0, not " + std::to_string(radiusDisc));
    return std::nullopt;
  }
  // Halves go to the even neighbour (the default rounding mode).
  const int decrement = static_cast<int>(std::nearbyint(shrink));
  const int innermost = numberOfBallsOfOuterCircle - (numberOfCircles - 1) * decrement;
  if (innermost < 2) {
    Refuse("the innermost ring of the disc would have " + std::to_string(innermost) + " copies (at least 2 are needed)");
    return std::nullopt;
  }
  // The ring sizes change by a fixed step, so their sum is (first + last) * rings / 2, here (10 +
  // 4) * 4 / 2 = 28. CircleLayout checks one ring at a time and could not see this total.
  if (TooMany((std::int64_t{numberOfBallsOfOuterCircle} + innermost) * numberOfCircles / 2, "disc")) return std::nullopt;
  PatternNode disc = PatternNode::Parent("Disc", patternCenter);
  for (int k = 0; k < numberOfCircles; ++k) {
    std::optional<PatternNode> ring = CircleLayout(numberOfBallsOfOuterCircle - k * decrement,
                                                   radiusDisc - spacing * static_cast<float>(k), arcAngleDisc);
    ring->localPosition = Vector3{};  // built at the centre, then moved under the disc in place
    disc.children.push_back(std::move(*ring));
  }
  return disc;
}

// Angles are in radians here, while the circle works in degrees.
std::vector<Vector3> ObjectSpawnerEditorTool::GetSpiralPositions() const {
  std::vector<Vector3> positions;
  if (numberOfBallsSpiral < 2) {
    Refuse("a spiral needs at least 2 copies, not " + std::to_string(numberOfBallsSpiral));
    return positions;
  }
  if (TooMany(numberOfBallsSpiral, "spiral")) return positions;
  float r = startRadius;
  float theta = 0;
  for (int i = 0; i < numberOfBallsSpiral; ++i) {
    if (constantDistanceBetweenNodes) {
      const float chord = delta / (2 * r);
      // Written as negated comparisons so that a NaN is refused too. A radius of 0 has already
      // been divided by above, but in float that gives infinity or NaN, which this line catches.
      // The radius can also shrink to 0 on the way, with a negative growFactor.
      if (!(r > 0) || !(std::fabs(chord) <= 1)) {
        Refuse("a spiral step of " + std::to_string(delta) + " cannot be met at radius " + std::to_string(r));
        return {};
      }
      // Two points on a circle of radius r that lie delta apart span an angle of 2 * asin(delta /
      // (2r)). At radius 0.5 and delta 0.2 that is about 0.403 radians. The angle advances before
      // the copy is placed, so the first copy stands at this angle, whereas in the other mode it
      // stands at 0.
      theta += 2 * std::asin(chord);
    } else {
      theta = delta * static_cast<float>(i);
    }
    positions.push_back({r * std::cos(theta), r * std::sin(theta), 0});
    // Grown after placing, so the first copy stands at startRadius; with 0.5 and 0.1 the fourth
    // stands at 0.8.
    r += growFactor;
  }
  return positions;
}

std::optional<PatternNode> ObjectSpawnerEditorTool::SpiralLayout() const {
  const std::vector<Vector3> positions = GetSpiralPositions();
  // Empty can only mean a refusal, already logged, because an accepted spiral has at least 2
  // positions.
  if (positions.empty()) return std::nullopt;
  PatternNode parent = PatternNode::Parent("Spiral", patternCenter);
  for (const Vector3& p : positions) parent.children.push_back(PatternNode::Copy(p));
  return parent;
}

// Follows builderPattern; the methods below build their own pattern whatever that field says.
void ObjectSpawnerEditorTool::CreatePattern() { Build(Layout()); }
void ObjectSpawnerEditorTool::CreateLinePattern() { Build(LineLayout()); }
void ObjectSpawnerEditorTool::CreateBoxPatter() { Build(SquareLayout()); }
void ObjectSpawnerEditorTool::CreateCirclePattern() { CreateCirclePattern(numberOfBallsCircle, radiusCircle, arcAngleCircle); }
void ObjectSpawnerEditorTool::CreateDiscPattern() { Build(DiscLayout()); }
void ObjectSpawnerEditorTool::CreateSpiralPattern() { Build(SpiralLayout()); }
void ObjectSpawnerEditorTool::CreateCubePattern() { Build(CubeLayout()); }

engine::Transform* ObjectSpawnerEditorTool::CreateCirclePattern(int ballCount, float r, float arc) {
  Build(CircleLayout(ballCount, r, arc));
  return lastPattern_ ? &lastPattern_->transform() : nullptr;
}

void ObjectSpawnerEditorTool::Build(const std::optional<PatternNode>& layout) {
  if (!layout) return;
  // Checked before the parent is spawned, so a missing template does not leave an empty parent in
  // the scene.
  if (!Template) {
    engine::Log::Error("ObjectSpawnerEditorTool on '" + gameObject().Name() + "' has no template to copy");
    return;
  }
  // SpawnParent appends " Pattern" itself, so the suffix is cut first: "Line Pattern" goes in as
  // "Line". The cut goes by length alone, so a layout's name must end in that suffix.
  engine::GameObject& parent = SpawnParent(layout->name.substr(0, layout->name.size() - std::string(" Pattern").size()));
  parent.transform().SetLocalPosition(layout->localPosition);
  BuildChildren(*layout, parent);
  // Only the newest pattern is remembered; an older one stays in the scene, out of reach of
  // RemoveLastPattern.
  lastPattern_ = &parent;
}

// Copies are leaves and any other node becomes a plain group object, built in turn by recursion. A
// disc uses this: its rings are groups under the disc, each holding its own copies. Positions are
// local to the direct parent at each level.
void ObjectSpawnerEditorTool::BuildChildren(const PatternNode& node, engine::GameObject& parent) {
  for (const PatternNode& child : node.children) {
    if (child.isCopy) {
      engine::GameObject* copy = SpawnTemplate(child.localPosition, parent.transform());
      // A copy whose node has no name keeps the one it got when it was instantiated.
      if (copy && !child.name.empty()) copy->SetName(child.name);
      continue;
    }
    engine::GameObject& group = scene().CreateObject(child.name, &parent);
    group.transform().SetLocalPosition(child.localPosition);
    BuildChildren(child, group);
  }
}

engine::GameObject& ObjectSpawnerEditorTool::SpawnParent(const std::string& name) {
  engine::GameObject& parent = scene().CreateObject(name + " Pattern");
  parent.transform().SetParent(&transform());
  // The world pose is set after the parenting, so attaching the object cannot shift it. Sharing
  // the tool's rotation makes the pattern's axes turn with the tool.
  parent.transform().SetPositionAndRotation(transform().TransformPoint(patternCenter), transform().Rotation());
  return parent;
}

engine::GameObject* ObjectSpawnerEditorTool::SpawnTemplate(Vector3 localPos, engine::Transform& parent) {
  // Build has tested this already, but the method is public and can be called directly.
  if (!Template) return nullptr;
  engine::GameObject& copy = Template->Instantiate(parent.gameObject());
  copy.transform().SetLocalPosition(localPos);
  // Replaces the scale the copy came with by the same factor on all three axes; it does not
  // multiply the two.
  copy.transform().SetLocalScale(Vector3::One() * spawnScaleFactor);
  return &copy;
}

void ObjectSpawnerEditorTool::RemoveLastPattern() {
  if (lastPattern_) engine::Destroy(lastPattern_.Get());
  // Clearing the handle makes a second call do nothing; removal goes back one pattern, not through
  // a history.
  lastPattern_ = nullptr;
}

// The enum is registered ahead of the component whose builderPattern field uses it. Of the build
// methods only CreatePattern is exposed as an operation, so a pattern is chosen there by setting
// that field first.
void ObjectSpawnerEditorTool::Register(engine::ComponentRegistry& registry) {
  registry.RegisterEnum<Pattern>("ObjectSpawnerEditorTool.Pattern", {{"Line", Pattern::Line},
                                                                      {"Square", Pattern::Square},
                                                                      {"Circle", Pattern::Circle},
                                                                      {"Disc", Pattern::Disc},
                                                                      {"Spiral", Pattern::Spiral},
                                                                      {"Cube", Pattern::Cube}});
  registry.Register<ObjectSpawnerEditorTool>("ObjectSpawnerEditorTool")
      .Field("builderPattern", &ObjectSpawnerEditorTool::builderPattern)
      .Field("patternCenter", &ObjectSpawnerEditorTool::patternCenter)
      .Field("spawnScaleFactor", &ObjectSpawnerEditorTool::spawnScaleFactor)
      .Field("Template", &ObjectSpawnerEditorTool::Template)
      .Field("numberOfBallsLine", &ObjectSpawnerEditorTool::numberOfBallsLine)
      .Field("lineDirection", &ObjectSpawnerEditorTool::lineDirection)
      .Field("lineDistance", &ObjectSpawnerEditorTool::lineDistance)
      .Field("numberOfBallsCircle", &ObjectSpawnerEditorTool::numberOfBallsCircle)
      .Field("radiusCircle", &ObjectSpawnerEditorTool::radiusCircle)
      .Field("arcAngleCircle", &ObjectSpawnerEditorTool::arcAngleCircle)
      .Field("numberOfBallsOfOuterCircle", &ObjectSpawnerEditorTool::numberOfBallsOfOuterCircle)
      .Field("radiusDisc", &ObjectSpawnerEditorTool::radiusDisc)
      .Field("arcAngleDisc", &ObjectSpawnerEditorTool::arcAngleDisc)
      .Field("numberOfCircles", &ObjectSpawnerEditorTool::numberOfCircles)
      .Field("widthSquare", &ObjectSpawnerEditorTool::widthSquare)
      .Field("heightSquare", &ObjectSpawnerEditorTool::heightSquare)
      .Field("numberOfWidthBallSquare", &ObjectSpawnerEditorTool::numberOfWidthBallSquare)
      .Field("numberOfHeightBallSquare", &ObjectSpawnerEditorTool::numberOfHeightBallSquare)
      .Field("numberOfBallsSpiral", &ObjectSpawnerEditorTool::numberOfBallsSpiral)
      .Field("startRadius", &ObjectSpawnerEditorTool::startRadius)
      .Field("growFactor", &ObjectSpawnerEditorTool::growFactor)
      .Field("delta", &ObjectSpawnerEditorTool::delta)
      .Field("constantDistanceBetweenNodes", &ObjectSpawnerEditorTool::constantDistanceBetweenNodes)
      .Field("widthCube", &ObjectSpawnerEditorTool::widthCube)
      .Field("heightCube", &ObjectSpawnerEditorTool::heightCube)
      .Field("depthCube", &ObjectSpawnerEditorTool::depthCube)
      .Field("numberOfWidthBallCube", &ObjectSpawnerEditorTool::numberOfWidthBallCube)
      .Field("numberOfHeightBallCube", &ObjectSpawnerEditorTool::numberOfHeightBallCube)
      .Field("numberOfDepthBallCube", &ObjectSpawnerEditorTool::numberOfDepthBallCube)
      .Operation("CreatePattern", &ObjectSpawnerEditorTool::CreatePattern)
      .Operation("RemoveLastPattern", &ObjectSpawnerEditorTool::RemoveLastPattern);
}

}  // namespace Core::HelperComponents
