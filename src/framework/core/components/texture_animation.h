// Animation by swapping or shifting textures.
#pragma once

#include <vector>

#include "platform/graphics/material.h"
#include "platform/scene/game_object.h"

namespace tovake {

class Image;
class Renderer;
class Sprite;
class SpriteRenderer;

// Steps through a list of frames at a steady rate. Without `loop` it stops for good on the last.
class FrameAnimator : public Component {
 public:
  static void Describe(Type<FrameAnimator>& type);

  float frameRate = 30;
  bool loop = true;

 protected:
  void OnUpdate() override;
  void Start(int frameIndex);

 private:
  virtual int FrameCount() const = 0;
  virtual void ShowFrame(int index) = 0;
  void OnLoaded() override;

  int currentFrameIndex = 0;
  float timer = 0;
};

class SimpleTextureAnimator : public FrameAnimator {
 public:
  static void Describe(Type<SimpleTextureAnimator>& type);
  // By name.
  void SortFrames();

  Ref<Renderer> targetRenderer;
  bool randomStartFrame = false;
  bool updateWhenInvisible = true;
  std::vector<Ref<Texture>> frames;

 private:
  void OnStart() override { Start(randomStartFrame ? App().random.Range(0, FrameCount()) : 0); }
  void OnUpdate() override;
  int FrameCount() const override { return static_cast<int>(frames.size()); }
  void ShowFrame(int index) override;
};

class SimpleSpriteAnimator : public FrameAnimator {
 public:
  static void Describe(Type<SimpleSpriteAnimator>& type);
  void SortFrames();
  void SetSprite(Ref<Sprite> sprite);

  Ref<SpriteRenderer> targetSpriteRenderer;
  Ref<Image> targetImage;  // used without a sprite renderer
  std::vector<Ref<Sprite>> frames;

 private:
  void OnStart() override { Start(0); }
  int FrameCount() const override { return static_cast<int>(frames.size()); }
  void ShowFrame(int index) override;
};

// Scales a sprite so that it is as large as one of `referenceSize` pixels.
class SpriteRendererResizer : public Component {
 public:
  static void Describe(Type<SpriteRendererResizer>& type);
  void Initialize();

  Ref<SpriteRenderer> sr;
  Vec2 referenceSize{1000};
};

class TextureOffsetScroller : public Component {
 public:
  static void Describe(Type<TextureOffsetScroller>& type);

  Vec2 scrollSpeed;  // texture widths per second
  bool unscaledTimeUpdate = false;

 private:
  void OnStart() override;
  void OnUpdate() override;

  Ref<Renderer> thisRenderer;
};

// Shows one of a row of square frames, chosen by the x scale of an animated joint.
class AnimatedTextureOffset : public Component {
 public:
  static void Describe(Type<AnimatedTextureOffset>& type);

  void Initialize() { SetEnabled(FindAnimatedTexture()); }
  bool FindAnimatedTexture();
  void SetAnimatedTextureOffset();
  Material* GetMaterial() const { return mat.get(); }

  Ref<Renderer> rdr;  // by default the one on this object
  Ref<Transform> jointController;
  bool useMaterialIndex = false;  // the copy is then put in place by a MultipleAnimatedTextureOffsetController
  int materialIndex = 0;
  bool initializeOnStart = true;
  int frameRate = 30;

 private:
  void OnStart() override;
  void OnUpdate() override { SetAnimatedTextureOffset(); }

  float offsetRatio = 1;
  float timer = 0;
  std::unique_ptr<Material> mat;
};

// Lets several AnimatedTextureOffsets each drive one material of the renderer on this object.
class MultipleAnimatedTextureOffsetController : public Component {
 public:
  static void Describe(Type<MultipleAnimatedTextureOffsetController>& type);

  std::vector<Ref<AnimatedTextureOffset>> textureOffsets;

 private:
  void OnStart() override;
};

}  // namespace tovake
