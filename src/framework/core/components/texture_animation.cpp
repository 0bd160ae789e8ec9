/*
 * Animates surfaces by swapping whole frames or by shifting a texture across them. FrameAnimator
 * turns elapsed time into frame indexes, and its subclasses supply the frame count and put the
 * chosen frame on a renderer or image. The joint driven animators work on their own copy of a
 * material, which must be made and put on a renderer before its offset shows.
 */
#include "framework/core/components/texture_animation.h"

#include "platform/data/describe.h"
#include "platform/graphics/images/sprite.h"
#include "platform/graphics/renderers.h"
#include "platform/ui/image.h"

namespace tovake {
namespace {

// Every entry must be set, as the names are read through it. Frames with equal names keep their
// order.
template <class T>
void SortByName(std::vector<Ref<T>>& assets) {
  std::stable_sort(assets.begin(), assets.end(), [](const Ref<T>& a, const Ref<T>& b) { return a->name < b->name; });
}

}  // namespace

void FrameAnimator::Describe(Type<FrameAnimator>& type) { type.Extends<Component>().FIELD(frameRate).FIELD(loop); }

void FrameAnimator::OnLoaded() {
  // OnUpdate divides by the frame rate and ShowFrame indexes the list, so both conditions must
  // also hold after later changes.
  if (FrameCount() == 0 || frameRate <= 0) throw DataError("it needs a frame, and a frame rate above 0");
}

void FrameAnimator::Start(int frameIndex) { ShowFrame(currentFrameIndex = frameIndex); }

void FrameAnimator::OnUpdate() {
  const int last = FrameCount() - 1;
  if (!loop && currentFrameIndex >= last) return;
  const float secondsPerFrame = 1 / frameRate;
  // A long frame takes several steps and carries the rest over: at 10 frames per second, 0.25
  // seconds advance two frames and leave 0.05.
  for (timer += App().clock.deltaTime; timer > secondsPerFrame; timer -= secondsPerFrame) {
    // Without a loop, steps left over in this update stay on the last frame.
    if (++currentFrameIndex > last) currentFrameIndex = loop ? 0 : last;
    ShowFrame(currentFrameIndex);
  }
}

void SimpleTextureAnimator::Describe(Type<SimpleTextureAnimator>& type) {
  type.Extends<FrameAnimator>().FIELD(targetRenderer).FIELD(randomStartFrame).FIELD(updateWhenInvisible);
  type.FIELD(frames).METHOD(SortFrames);
}
REGISTER_TYPE(SimpleTextureAnimator);

void SimpleTextureAnimator::SortFrames() { SortByName(frames); }

void SimpleTextureAnimator::OnUpdate() {
  // While hidden, the timer stands still too, so the animation resumes where it stopped instead of
  // catching up.
  if (updateWhenInvisible || targetRenderer->IsVisible()) FrameAnimator::OnUpdate();
}

void SimpleTextureAnimator::ShowFrame(int index) { targetRenderer->GetMaterial().mainTexture = frames.at(index); }

void SimpleSpriteAnimator::Describe(Type<SimpleSpriteAnimator>& type) {
  type.Extends<FrameAnimator>().OPTIONAL(targetSpriteRenderer).OPTIONAL(targetImage).FIELD(frames);
  type.METHOD(SortFrames).METHOD(SetSprite);
}
REGISTER_TYPE(SimpleSpriteAnimator);

void SimpleSpriteAnimator::SortFrames() { SortByName(frames); }

// The sprite renderer wins if both targets are set, and with neither the call does nothing.
void SimpleSpriteAnimator::SetSprite(Ref<Sprite> sprite) {
  if (targetSpriteRenderer) {
    targetSpriteRenderer->sprite = sprite;
  } else if (targetImage) {
    targetImage->sprite = sprite;
  }
}

void SimpleSpriteAnimator::ShowFrame(int index) { SetSprite(frames.at(index)); }

void SpriteRendererResizer::Describe(Type<SpriteRendererResizer>& type) {
  type.Extends<Component>().FIELD(sr).FIELD(referenceSize).METHOD(Initialize);
}
REGISTER_TYPE(SpriteRendererResizer);

void SpriteRendererResizer::Initialize() {
  // A sprite 500 pixels wide with a reference of 1000 gets an x scale of 2. Width and height are
  // treated separately, so the sprite takes on the reference's shape.
  sr->GetTransform().SetLocalScale({referenceSize / Vec2(sr->sprite->size), 1});
}

void TextureOffsetScroller::Describe(Type<TextureOffsetScroller>& type) {
  type.Extends<Component>().FIELD(scrollSpeed).FIELD(unscaledTimeUpdate);
}
REGISTER_TYPE(TextureOffsetScroller);

void TextureOffsetScroller::OnStart() { thisRenderer = GetComponent<Renderer>(); }

void TextureOffsetScroller::OnUpdate() {
  Vec2& offset = thisRenderer->GetMaterial().textureOffset;
  offset += scrollSpeed * App().clock.Delta(unscaledTimeUpdate ? TimeMode::Unscaled : TimeMode::Scaled);
  // Only the fraction matters on a repeating texture, and keeping the offset small preserves float
  // precision. The sign stays: -1.25 becomes -0.25.
  offset = {std::fmod(offset.x, 1.0f), std::fmod(offset.y, 1.0f)};
}

void AnimatedTextureOffset::Describe(Type<AnimatedTextureOffset>& type) {
  type.Extends<Component>().OPTIONAL(rdr).OPTIONAL(jointController).FIELD(useMaterialIndex).FIELD(materialIndex);
  type.FIELD(initializeOnStart).FIELD(frameRate).METHOD(Initialize);
}
REGISTER_TYPE(AnimatedTextureOffset);

void AnimatedTextureOffset::OnStart() {
  // A controller that started first has taken the material already.
  if (initializeOnStart && !mat) Initialize();
}

// Prepares the material and tells Initialize whether the component can run. Without a joint the
// copy is still made, but the component is disabled.
bool AnimatedTextureOffset::FindAnimatedTexture() {
  if (!rdr) rdr = GetComponent<Renderer>();
  if (!rdr) {
    LogError("Error in AnimatedTextureOffset: Could not find a renderer on this object.");
    return false;
  }
  // Shifting a copy leaves other users of the material alone. This component owns the copy, and
  // another call replaces it.
  mat = rdr->GetMaterial(useMaterialIndex ? materialIndex : 0).Copy();
  if (!useMaterialIndex) rdr->SetMaterial(mat.get());
  const Vec2 size(mat->mainTexture->size);
  // Frames are as wide as the texture is high, so a 512 by 128 texture gives 0.25 and shows one of
  // four frames.
  offsetRatio = size.y / size.x;
  mat->textureScale = {offsetRatio, 1};
  if (!jointController) LogError("Error: Joint contoller cant be null.");
  return static_cast<bool>(jointController);
}

void AnimatedTextureOffset::SetAnimatedTextureOffset() {
  if (!mat || !jointController) return;
  if (timer > 0) {
    timer -= App().clock.deltaTime;
    return;
  }
  // The rounded x scale is the frame index, counted from 0: with a ratio of 0.25, a scale of 2
  // gives an offset of 0.5, the third frame.
  mat->textureOffset = {offsetRatio * static_cast<float>(RoundToInt(jointController->LocalScale().x)), 0};
  // The cast avoids an integer division, which would give 0 for rates above 1.
  timer = 1 / static_cast<float>(frameRate);
}

void MultipleAnimatedTextureOffsetController::Describe(Type<MultipleAnimatedTextureOffsetController>& type) {
  type.Extends<Component>().FIELD(textureOffsets);
}
REGISTER_TYPE(MultipleAnimatedTextureOffsetController);

void MultipleAnimatedTextureOffsetController::OnStart() {
  const Ref<Renderer> rdr = GetComponent<Renderer>();
  for (const Ref<AnimatedTextureOffset>& entry : textureOffsets) {
    // Initialize makes the copy that the next line installs, so it has to come first. An entry
    // that starts later finds its material set and does not make another.
    entry->Initialize();
    if (entry->GetMaterial()) rdr->SetMaterial(entry->GetMaterial(), entry->materialIndex);
  }
}

}  // namespace tovake
