// Turns the short recipes under assets/sounds into samples. docs/audio.md describes the recipes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/named_enum.h"

namespace tovake {

template <class T>
class Type;

inline constexpr int kSampleRate = 44100;

NAMED_ENUM(Wave, Sine, Triangle, Square, Saw, Noise);

// Steps separated by spaces: "C4" or "F#3" plays a note, "C4+E4" a chord, "x" the voice's own pitch, "-" holds the
// step before and "." rests. "|" only helps the reader.
struct NotePattern {
  struct Note {
    int step = 0;
    int length = 1;       // in steps
    float frequency = 0;  // 0 for the voice's own pitch
  };

  static std::optional<NotePattern> Parse(std::string_view text);

  std::vector<Note> notes;
  int stepCount = 0;
};

// One oscillator with its envelope and filters. Times are in seconds and frequencies in hertz.
struct SynthVoice {
  static void Describe(Type<SynthVoice>& type);

  Wave wave = Wave::Sine;
  float volume = 1;
  float start = 0;

  NotePattern notes;  // when empty, one note at `pitch`
  float step = 0;     // the length of a step, or of the single note; 0 takes the recipe's
  int repeat = 1;

  float pitch = 440;
  float slide = 0;      // semitones gained over `slideTime`
  float slideTime = 0;  // 0 takes the whole note
  float vibrato = 0;    // semitones
  float vibratoRate = 6;
  float detune = 0;  // semitones; adds a second oscillator that far away
  float fm = 0;      // depth of the phase modulation, which fades with the note: bells, plucks and metal
  float fmRatio = 2;

  float attack = 0.004f;
  float decay = 0;  // time in which the level falls most of the way to `sustain`; 0 holds it
  float sustain = 0;
  float release = 0.03f;

  float lowPass = 0;     // 0 is off
  float lowPassEnd = 0;  // where the cut-off has moved by the end of the note; 0 stays
  float resonance = 0;   // 0 to 1
  float highPass = 0;
  float drive = 0;  // soft distortion
  float echo = 0;   // the share sent to the recipe's echo
};

struct SoundRecipe {
  std::vector<SynthVoice> voices;
  float volume = 0.7f;  // the peak of the result, so nothing clips
  float step = 0.2f;
  bool loop = false;  // what rings past the last step wraps round to the start
  float echoDelay = 0.11f;
  float echoFeedback = 0.35f;

  float Length() const;
};

// Mono samples from -1 to 1; the same on every run.
std::vector<float> Synthesize(const SoundRecipe& recipe);

}  // namespace tovake
