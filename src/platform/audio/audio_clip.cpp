/*
 * Binds a sound's data to the fields of its recipe: the codec turns the text of a voice's `notes`
 * into a pattern or fails on that node, and OnLoaded checks the length that results.
 */
#include "platform/audio/audio_clip.h"

#include "platform/data/describe.h"

namespace tovake {

template <>
struct Codec<NotePattern> {
  static void Read(NotePattern& pattern, const Node& node, Reader&) {
    // Empty text parses too, to a pattern of no steps.
    const std::optional<NotePattern> parsed = NotePattern::Parse(node.Scalar());
    if (!parsed) node.Fail("a step is a note such as C4 or F#3, notes joined by '+', 'x', '-' or '.'");
    pattern = *parsed;
  }
};

void SynthVoice::Describe(Type<SynthVoice>& type) {
  type.FIELD(wave).FIELD(volume).FIELD(start).FIELD(notes).FIELD(step).FIELD(repeat);
  type.FIELD(pitch)
      .FIELD(slide)
      .FIELD(slideTime)
      .FIELD(vibrato)
      .FIELD(vibratoRate)
      .FIELD(detune)
      .FIELD(fm)
      .FIELD(fmRatio);
  type.FIELD(attack).FIELD(decay).FIELD(sustain).FIELD(release);
  type.FIELD(lowPass).FIELD(lowPassEnd).FIELD(resonance).FIELD(highPass).FIELD(drive).FIELD(echo);
}

void AudioClip::Describe(Type<AudioClip>& type) {
  type.Extends<Asset>().FIELD(voices).FIELD(volume).FIELD(step).FIELD(loop).FIELD(echoDelay).FIELD(echoFeedback);
}
REGISTER_TYPE(AudioClip);

void AudioClip::OnLoaded() {
  constexpr float kLongest = 600;
  // Synthesize() holds the whole length in memory. 16 steps of 0.25 s repeated 200 times come to
  // 800 s and are refused.
  if (Length() <= 0 || Length() > kLongest) throw DataError("a sound needs a voice, and may last ten minutes at most");
}

}  // namespace tovake
