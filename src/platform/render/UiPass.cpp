/*
 * Draws UI canvases: root canvases and button tints are gathered first, then Draw sorts the
 * canvases and walks each one's object tree, handing every visible graphic to the image, shape or
 * text painter. Screen rectangles have y growing upwards while the painters take pixels with y
 * downwards, so positions are flipped by the screen height that Draw stores. Clear must come
 * before a new gathering, or the canvases already listed are drawn again. The lists hold bare
 * pointers, so the components must live until Draw is done.
 */
#include "platform/render/UiPass.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/GeometryBatch.h"
#include "platform/render/ImagePainter.h"
#include "platform/render/RadialFill.h"
#include "platform/render/RenderColor.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/ShapePainter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITextMesh.h"

namespace engine {

namespace {

// The search starts at the parent so that the canvas does not find itself. A nested canvas is
// reached by the walk from its root, and listing it as well would draw it twice. Inactive
// ancestors count too, so a canvas inside a disabled one does not become a root.
bool IsRootCanvas(const Canvas& canvas) {
  if (!canvas.IsActiveAndEnabled() || canvas.IsMarkedForDestroy()) return false;
  const GameObject* parent = canvas.gameObject().ParentObject();
  return !parent || parent->GetComponentInParent<Canvas>(/*includeInactive=*/true) == nullptr;
}

// Relies on the order of both enums: anchors run left, centre, right in rows of three, as
// alignments do. LowerRight is 8, and 8 % 3 = 2 is Right.
TextAlignment AlignmentOf(TextAnchor anchor) {
  return static_cast<TextAlignment>(static_cast<int>(anchor) % 3);
}

// The text's scale against its canvas (a button's pop animates it), so labels grow with it.
float ScaleAgainstCanvas(const Graphic& graphic, const Canvas& canvas) {
  // Absolute values keep a mirrored object from giving a negative font size; a canvas scaled to
  // zero is not divided by.
  const float own = std::abs(graphic.transform().LossyScale().y);
  const float base = std::abs(canvas.transform().LossyScale().y);
  return base > 0 ? own / base : own;
}

}  // namespace

UiPass::UiPass(SDL_Renderer* renderer, GeometryBatch& batch, ShapePainter& shapes, TextPainter& text,
               ImagePainter& images)
    : renderer_(renderer), batch_(&batch), shapes_(&shapes), text_(&text), images_(&images) {}

void UiPass::Clear() {
  canvases_.clear();
  tints_.clear();
}

void UiPass::AddCanvas(Canvas& canvas) {
  if (IsRootCanvas(canvas)) canvases_.push_back(&canvas);
}

void UiPass::AddButton(Button& button) {
  if (!button.Enabled() || button.IsMarkedForDestroy()) return;
  // When two buttons share a target, the one added first decides, as TintOf stops at the first
  // match.
  if (const Graphic* target = button.TargetGraphic()) tints_.emplace_back(target, button.CurrentTint());
}

void UiPass::Draw(float screenHeight, RenderStats& stats) {
  stats_ = &stats;
  screenHeight_ = screenHeight;
  // Sorting order, then creation order: a total order, so std::sort (no scratch memory, unlike
  // std::stable_sort) keeps ties as created.
  std::sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
    if (a->SortingOrder() != b->SortingOrder()) return a->SortingOrder() < b->SortingOrder();
    return a->CreationIndex() < b->CreationIndex();
  });
  for (const Canvas* canvas : canvases_) Walk(canvas->gameObject());
}

void UiPass::Walk(const GameObject& object) {
  if (!object.ActiveInHierarchy() || object.IsMarkedForDestroy()) return;
  // Leaving here hides everything below a disabled nested canvas too. An enabled one is drawn at
  // its place in the tree; its own sorting order plays no part.
  if (const Canvas* nested = object.GetComponent<Canvas>(); nested && !nested->IsActiveAndEnabled()) return;
  for (const auto& component : object.Components())
    if (const auto* graphic = dynamic_cast<const Graphic*>(component.get());
        graphic && graphic->IsAlive() && graphic->IsActiveAndEnabled() && !graphic->IsMarkedForDestroy())
      DrawGraphic(*graphic);
  // Children come after the object's own graphics, so they cover their parent, and later siblings
  // cover earlier ones.
  for (const Transform* child : object.transform().Children()) Walk(child->gameObject());
}

void UiPass::DrawGraphic(const Graphic& graphic) {
  const RectTransform* rect = graphic.rectTransform();
  if (!rect) return;
  const Rect screenRect = rect->ScreenRect();
  // Negated so that NaN sizes are turned away too; FitAspect divides by the height and relies on
  // it being above zero.
  if (!(screenRect.width > 0) || !(screenRect.height > 0)) return;
  if (const auto* image = dynamic_cast<const Image*>(&graphic)) DrawImage(*image, ToPlacement(screenRect));
  else if (const auto* text = dynamic_cast<const Text*>(&graphic)) DrawText(*text, screenRect);
  else if (const auto* rich = dynamic_cast<const UITextMesh*>(&graphic)) DrawRichText(*rich, screenRect);
}

// On a screen 600 high, a rectangle at y 100 and 50 high has its centre at 600 - 125 = 475 pixels
// from the top.
Placement UiPass::ToPlacement(const Rect& r) const {
  return {{r.x + r.width / 2, screenHeight_ - (r.y + r.height / 2)}, r.width / 2, r.height / 2, 0};
}

// The largest placement of `aspect` (width over height) centred in `rect`; `rect` itself for an
// image without an aspect of its own.
Placement UiPass::FitAspect(const Placement& rect, float aspect) {
  if (!(aspect > 0)) return rect;
  Placement fitted = rect;
  // Half sizes 100 by 50 have ratio 2, so an aspect of 1 narrows the width to 50; an aspect of 4
  // lowers the height to 25.
  if (rect.halfWidth / rect.halfHeight > aspect) fitted.halfWidth = rect.halfHeight * aspect;
  else fitted.halfHeight = rect.halfWidth / aspect;
  return fitted;
}

// Only DrawImage asks for this, so a button whose target is a text does not tint it.
Color UiPass::TintOf(const Graphic& graphic) const {
  for (const auto& [target, tint] : tints_)
    if (target == &graphic) return tint;
  return Color::White();
}

void UiPass::DrawImage(const Image& image, const Placement& rect) {
  const SDL_Color color = ToSdlColor(Multiply(image.GetColor(), TintOf(image)));
  if (color.a == 0) return;
  const Placement at = image.PreserveAspect() ? FitAspect(rect, images_->NaturalAspect(image.SpriteName())) : rect;
  // A full image needs no cutting and takes the plain path.
  if (image.GetType() == Image::Type::Filled && image.FillAmount() < 1) DrawFilled(image, at, color);
  else images_->Draw(image.SpriteName(), at, color, false);
  ++stats_->items;
}

void UiPass::DrawFilled(const Image& image, const Placement& at, SDL_Color color) {
  // With DrawImage sending only amounts below 1, both ways of filling get one strictly between 0
  // and 1.
  if (image.FillAmount() <= 0) return;
  const Image::FillMethod method = image.GetFillMethod();
  if (method == Image::FillMethod::Horizontal || method == Image::FillMethod::Vertical)
    DrawClipped(image, at, color);
  else
    DrawRadial(image, at, color);
}

// A bar: the whole image drawn through a clip of the filled part, so a rounded bar keeps its
// rounded end where it starts and is cut straight where the fill stops.
void UiPass::DrawClipped(const Image& image, const Placement& at, SDL_Color color) {
  float left = at.centre.x - at.halfWidth, right = at.centre.x + at.halfWidth;
  float top = at.centre.y - at.halfHeight, bottom = at.centre.y + at.halfHeight;
  const float amount = image.FillAmount();
  // Origins other than Right fill from the left. A bar from 100 to 300 at 0.25 shows 50 pixels:
  // 100 to 150, or 250 to 300 from the right.
  if (image.GetFillMethod() == Image::FillMethod::Horizontal) {
    const float shown = (right - left) * amount;
    if (image.GetFillOrigin() == Image::FillOrigin::Right) left = right - shown;
    else right = left + shown;
  } else {
    const float shown = (bottom - top) * amount;
    if (image.GetFillOrigin() == Image::FillOrigin::Top) bottom = top + shown;
    else top = bottom - shown;  // from the bottom, the default
  }
  // The edges are rounded, not the size; a sliver from 10 to 10.4 rounds to nothing and is
  // skipped.
  const auto x0 = static_cast<int>(std::lround(left)), x1 = static_cast<int>(std::lround(right));
  const auto y0 = static_cast<int>(std::lround(top)), y1 = static_cast<int>(std::lround(bottom));
  if (x1 <= x0 || y1 <= y0) return;
  const SDL_Rect clip{x0, y0, x1 - x0, y1 - y0};
  batch_->SetClip(&clip);
  images_->Draw(image.SpriteName(), at, color, false);
  // The clip must be lifted again, or it would cut whatever is drawn next.
  batch_->SetClip(nullptr);
}

// The polygon is built from the half sizes of the placement it is drawn at, so both must use the
// same one. The fan_ buffer is refilled for each image.
void UiPass::DrawRadial(const Image& image, const Placement& at, SDL_Color color) {
  RadialFill::Polygon(image.GetFillMethod(), image.GetFillOrigin(), image.FillClockwise(), image.FillAmount(),
                      at.halfWidth, at.halfHeight, fan_);
  const ImagePainter::Source source = images_->SourceOf(image.SpriteName());
  shapes_->Fan(source.texture, at, source.region, fan_, color);
}

void UiPass::DrawLabel(const Graphic& graphic, const Rect& screenRect, std::span<const TextRunView> runs,
                       float fontSize, std::string_view fontName, TextAnchor alignment) {
  const Canvas* canvas = graphic.canvas();
  if (!canvas) return;
  const float pixels = fontSize * canvas->ScaleFactor() * ScaleAgainstCanvas(graphic, *canvas);
  // The lower bound keeps the rounded size at 1 or more, so the division below is sound; NaN fails
  // the test as well.
  if (!(pixels >= 1 && pixels <= TextPainter::kLargestTextPixels)) return;
  TextBlockStyle style;
  style.fontName = fontName;
  style.pixelSize = static_cast<int>(std::lround(pixels));
  // Fonts open at whole sizes, so the rest goes into the scale: 24.4 pixels are drawn at 24 and
  // scaled by about 1.017, which lets an animated label grow smoothly.
  style.scaleX = style.scaleY = pixels / static_cast<float>(style.pixelSize);
  style.lineStep = text_->LineSkip(fontName, style.pixelSize) * style.scaleY;
  style.anchor = alignment;
  style.alignment = AlignmentOf(alignment);
  // The block's anchor point sits at the same point of the rectangle.
  const float column = static_cast<float>(static_cast<int>(alignment) % 3) / 2;
  // MiddleRight is 5: column 5 % 3 = 2 gives 1, row 5 / 3 = 1 gives 0.5. Rows count from the top
  // but the rectangle's y grows upwards, hence 1 - row below.
  const float row = static_cast<float>(static_cast<int>(alignment) / 3) / 2;
  const SDL_FPoint pivot{screenRect.x + screenRect.width * column,
                         screenHeight_ - (screenRect.y + screenRect.height * (1 - row))};
  if (text_->Draw(runs, style, pivot, 0)) ++stats_->items;
}

void UiPass::DrawText(const Text& text, const Rect& screenRect) {
  const TextRunView run{text.GetText(), ToSdlColor(text.GetColor())};
  if (run.text.empty() || run.color.a == 0) return;
  DrawLabel(text, screenRect, {&run, 1}, text.FontSize(), text.FontName(), text.Alignment());
}

void UiPass::DrawRichText(const UITextMesh& text, const Rect& screenRect) {
  // The runs only view the component's text, so they are rebuilt for each label and must not be
  // used after this call.
  runs_.clear();
  const float alpha = text.GetColor().a;
  for (const TextRun& run : text.Runs()) {
    Color color = text.RunColor(run);
    if (run.color) color.a *= alpha;  // fading the label fades its coloured words too
    runs_.push_back({run.text, ToSdlColor(color)});
  }
  if (runs_.empty()) return;
  DrawLabel(text, screenRect, runs_, text.FontSize(), text.FontName(), text.Alignment());
}

}  // namespace engine
