#pragma once

#include "platform/audio/synthesizer.h"
#include "platform/data/asset.h"

namespace tovake {

// A sound or a piece of music. It is only a recipe: the audio device synthesises it when it is first played.
class AudioClip : public Asset, public SoundRecipe {
 public:
  static void Describe(Type<AudioClip>& type);
  void OnLoaded() override;
};

}  // namespace tovake
