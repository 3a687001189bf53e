// Draws a scene into an SDL renderer, back to front:
//
//   1. the picture is cleared to the main camera's background colour (kNoCameraBackground
//      when there is no camera; then no world is drawn);
//   2. the world, seen by the main camera (Camera::Main's rule): every enabled SpriteRenderer,
//      MeshRenderer, TextMesh and ParticleSystem on an active object, in this order:
//        - sorting order, lowest first (particle systems, which have none, at
//          WorldPass::kParticleSortingOrder);
//        - then the render queue, lowest first (a mesh's material's; sprites, texts and
//          particles count as transparent, Material::kTransparentQueue);
//        - then creation order.
//      Positions and sizes follow the perspective (nearer is larger); anything in front of the
//      near plane or past the far plane is left out; flat things turn with their object's
//      rotation about the view axis. A particle system's particles draw together, in order.
//   3. the UI: root canvases by sorting order (creation order on a tie), each walked parent
//      before children and siblings in order (UiPass.h).
//
// Batching: every untextured shape (discs, balls, rectangles, rounded rectangles, coins,
// particles, plain UI rectangles) comes from the one shape atlas, so consecutive shapes go to
// SDL in a single SDL_RenderGeometry call; a batch is sent only when the texture changes (a
// picture, a text) or before a clip change. Text is copied per line piece from the text cache.
#include "platform/render/SceneRenderer.h"

#include <SDL.h>

#include <utility>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraView.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/GeometryBatch.h"
#include "platform/render/ImageLibrary.h"
#include "platform/render/ImagePainter.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/RenderColor.h"
#include "platform/render/Screen.h"
#include "platform/render/ShapeAtlas.h"
#include "platform/render/ShapePainter.h"
#include "platform/render/StampCache.h"
#include "platform/render/TextPainter.h"
#include "platform/render/TextTextureCache.h"
#include "platform/render/UiPass.h"
#include "platform/render/WorldPass.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

namespace engine {

namespace {

constexpr std::uint64_t kCacheSweepInterval = 60;  // frames between sweeps of the text caches

bool IsSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

}  // namespace

// Everything the renderer owns, in the order it must be made (later parts borrow earlier ones).
struct SceneRenderer::Parts {
  explicit Parts(SDL_Renderer* renderer)
      : atlas(renderer),
        stamps(atlas.Texture()),
        batch(renderer),
        shapes(atlas, IsSoftware(renderer) ? &stamps : nullptr, batch),
        texts(renderer, IsSoftware(renderer)),
        text(renderer, fonts, texts, batch),
        library(renderer),
        images(shapes, text, library),
        world(shapes, text, images),
        ui(renderer, batch, shapes, text, images) {}

  ShapeAtlas atlas;
  StampCache stamps;
  GeometryBatch batch;
  ShapePainter shapes;
  FontLibrary fonts;
  TextTextureCache texts;
  TextPainter text;
  ImageLibrary library;
  ImagePainter images;
  WorldPass world;
  UiPass ui;
};

SceneRenderer::SceneRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), parts_(std::make_unique<Parts>(renderer)), software_(IsSoftware(renderer)) {
  SetStraightDrawing(true);
}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, std::filesystem::path imagesFolder) : SceneRenderer(renderer) {
  SetImagesFolder(std::move(imagesFolder));
}

SceneRenderer::~SceneRenderer() = default;

const RenderStats& SceneRenderer::LastStats() const { return stats_; }

void SceneRenderer::SetImagesFolder(std::filesystem::path folder) { parts_->library.SetFolder(std::move(folder)); }

void SceneRenderer::SetStampsEnabled(bool enabled) { parts_->shapes.UseStamps(enabled ? &parts_->stamps : nullptr); }

bool SceneRenderer::StampsEnabled() const { return parts_->shapes.UsesStamps(); }

void SceneRenderer::SetStraightDrawing(bool enabled) {
  straightWanted_ = enabled;
  FindStraightTarget();
}

bool SceneRenderer::DrawsStraight() const { return parts_->batch.DrawsStraight(); }

// Looked up again each frame (a short walk): the picture is only used while its target lives.
void SceneRenderer::FindStraightTarget() {
  parts_->batch.DrawStraightInto(straightWanted_ && software_ ? OffscreenTarget::SurfaceOf(renderer_) : nullptr);
}

void SceneRenderer::Render(Scene& scene) {
  Parts& p = *parts_;
  ++frame_;
  stats_ = {};
  p.batch.CountInto(stats_);
  FindStraightTarget();
  const auto width = static_cast<float>(Screen::Width()), height = static_cast<float>(Screen::Height());
  p.shapes.BeginFrame(frame_, width, height);
  p.text.BeginFrame(frame_, stats_);

  const Camera* camera = Collect(scene);
  Clear(camera ? camera->BackgroundColor() : kNoCameraBackground);
  if (camera) p.world.Draw(CameraView(*camera), stats_);
  p.ui.Draw(height, stats_);
  p.batch.Flush();

  if (frame_ % kCacheSweepInterval == 0) {
    p.texts.DropUnused(frame_, kUnusedTextFrames);
    p.fonts.CloseUnused(frame_, kUnusedTextFrames);
  }
  stats_.textPictures = p.texts.Count();
}

// The passes take what they draw from the scene's indexes of those types.
Camera* SceneRenderer::Collect(Scene& scene) {
  Parts& p = *parts_;
  p.world.Gather(scene);
  p.ui.Clear();
  scene.ForEachIndexed<Canvas>(Scene::IndexOf::Enabled, [&p](Canvas& canvas) { p.ui.AddCanvas(canvas); });
  scene.ForEachIndexed<Button>(Scene::IndexOf::Live, [&p](Button& button) { p.ui.AddButton(button); });
  return Camera::Main(scene);
}

void SceneRenderer::Clear(Color background) {
  parts_->batch.SetClip(nullptr);
  const SDL_Color c = ToSdlColor(background);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
  parts_->batch.NoteSdlDrawing();
}

}  // namespace engine
