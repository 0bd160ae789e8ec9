/*
 * Renders a recipe into one buffer of samples that peaks at the recipe's volume. Synthesize()
 * sizes the buffer by Length(), and each voice then renders its notes and adds them at their steps
 * to a dry mix and, scaled by its echo, to a wet one. The wet mix is laid over the dry one as
 * echoes. Length() has to agree with what is mixed, since a sound that does not loop loses
 * whatever falls past the end.
 */
#include "platform/audio/synthesizer.h"

#include <cstdint>
#include <map>
#include <span>

#include "platform/math/math.h"

namespace tovake {
namespace {

constexpr float kSampleTime = 1.0f / kSampleRate;
constexpr size_t kControlBlock = 16;  // samples between updates of pitch and cut-off
// Length() leaves room for as many repeats as Synthesize() mixes.
constexpr int kEchoRepeats = 5;

size_t ToSamples(double seconds) { return static_cast<size_t>(std::lround(std::max(seconds, 0.0) * kSampleRate)); }
float Semitones(float count) { return std::exp2(count / 12); }
float Fraction(float value) { return value - std::floor(value); }

std::string_view TakeUntil(std::string_view& text, std::string_view separators) {
  const std::string_view token = text.substr(0, text.find_first_of(separators));
  text.remove_prefix(std::min(token.size() + 1, text.size()));
  return token;
}

std::optional<float> ParseFrequency(std::string_view name) {
  // Zero stands for no pitch of its own: MixVoice puts the voice's pitch in its place.
  if (name == "x") return 0.0f;
  if (name.size() < 2 || name.size() > 3 || name.back() < '0' || name.back() > '8') return std::nullopt;
  // The spaces stand for the black keys, so the index counts semitones above C, and `key` counts
  // them from A4. C4 gives 0 + 0 - 9 = -9, about 261.6 Hz; F#3 gives 5 - 12 - 9 + 1 = -15, about
  // 185 Hz.
  const size_t letter = std::string_view("C D EF G A B").find(name[0]);
  if (letter == std::string_view::npos) return std::nullopt;
  int key = static_cast<int>(letter) + 12 * (name.back() - '4') - 9;
  if (name.size() == 3) {
    if (name[1] != '#' && name[1] != 'b') return std::nullopt;
    key += name[1] == '#' ? 1 : -1;
  }
  return 440 * Semitones(static_cast<float>(key));
}

class Oscillator {
 public:
  float Next(const SynthVoice& voice, float increment, float modulation) {
    phase = Fraction(phase + increment);
    float p = phase;
    if (modulation != 0) {
      modulatorPhase = Fraction(modulatorPhase + increment * voice.fmRatio);
      // The modulator shifts the phase by up to `modulation` radians, and Fraction brings a
      // negative result back into the cycle.
      p = Fraction(p + modulation * std::sin(2 * kPi * modulatorPhase) / (2 * kPi));
    }
    switch (voice.wave) {
      case Wave::Sine: return std::sin(2 * kPi * p);
      case Wave::Triangle: return 1 - 4 * std::abs(Fraction(p + 0.25f) - 0.5f);
      case Wave::Square:
        // A square jumps up at 0 and down at 0.5, so it needs two corrections of opposite sign;
        // the saw has one jump.
        return (p < 0.5f ? 1 : -1) + SmoothEdge(p, increment) - SmoothEdge(Fraction(p + 0.5f), increment);
      case Wave::Saw: return 2 * p - 1 - SmoothEdge(p, increment);
      case Wave::Noise: break;
    }
    noise = noise * 1664525 + 1013904223;
    return static_cast<float>(noise >> 8) / (1 << 23) - 1;
  }

 private:
  // Rounds a jump in the wave over two samples, which removes most of the aliasing.
  static float SmoothEdge(float p, float increment) {
    if (p < increment) return -(p / increment - 1) * (p / increment - 1);
    if (p > 1 - increment) return ((p - 1) / increment + 1) * ((p - 1) / increment + 1);
    return 0;
  }

  float phase = 0;
  float modulatorPhase = 0;
  uint32_t noise = 1;
};

// A two-pole state-variable filter, stable at any cut-off.
class Filter {
 public:
  void Tune(float cutoff, float resonance) {
    // The tangent grows without bound towards half the sample rate, so the cut-off stops at 0.45
    // of the rate.
    gain = std::tan(kPi * std::min(cutoff * kSampleTime, 0.45f));
    damping = Lerp(1.414f, 0.15f, resonance);
    scale = 1 / (1 + gain * (gain + damping));
  }

  float LowPass(float input) {
    // One step updates both outputs, so a filter takes one call per sample, to either method but
    // not both.
    HighPass(input);
    return low;
  }

  float HighPass(float input) {
    const float high = (input - (damping + gain) * bandState - lowState) * scale;
    const float band = gain * high + bandState;
    low = gain * band + lowState;
    bandState = gain * high + band;
    lowState = gain * band + low;
    return high;
  }

 private:
  float gain = 0;
  float damping = 0;
  float scale = 0;
  float bandState = 0;
  float lowState = 0;
  float low = 0;
};

std::vector<float> RenderNote(const SynthVoice& voice, float frequency, float held) {
  const float length = held + voice.release;
  std::vector<float> samples(ToSamples(length));
  Oscillator first;
  Oscillator second;
  Filter lowPass;
  Filter highPass;
  highPass.Tune(voice.highPass, 0);
  const float detune = Semitones(voice.detune);
  // After `decay` seconds the distance to `sustain` is down to e^-4, about 2%. Without a decay the
  // level stays at 1.
  const float decayPerSample = voice.decay > 0 ? std::exp(-4 * kSampleTime / voice.decay) : 1;
  float level = 1;
  float increment = 0;

  for (size_t i = 0; i < samples.size(); ++i) {
    const float time = static_cast<float>(i) * kSampleTime;
    if (i % kControlBlock == 0) {
      const float slide = voice.slide * Clamp01(time / (voice.slideTime > 0 ? voice.slideTime : length));
      increment =
          frequency * Semitones(slide + voice.vibrato * std::sin(2 * kPi * voice.vibratoRate * time)) * kSampleTime;
      // The cut-off moves by equal ratios: on the way from 2000 to 500 it is at 1000 halfway
      // through.
      const float sweep = voice.lowPassEnd > 0 ? std::pow(voice.lowPassEnd / voice.lowPass, time / length) : 1;
      if (voice.lowPass > 0) lowPass.Tune(voice.lowPass * sweep, voice.resonance);
    }
    if (time >= voice.attack) level = voice.sustain + (level - voice.sustain) * decayPerSample;
    // Reached when `sustain` is next to nothing; the remaining samples are zero already.
    if (level < 1e-6f) break;

    float sample = first.Next(voice, increment, voice.fm * level);
    if (voice.detune != 0) sample = (sample + second.Next(voice, increment * detune, voice.fm * level)) / 2;
    if (voice.lowPass > 0) sample = lowPass.LowPass(sample);
    if (voice.highPass > 0) sample = highPass.HighPass(sample);
    sample *= level;
    if (voice.drive > 0) sample = std::tanh(sample * (1 + voice.drive));
    const float fadeIn = time < voice.attack ? time / voice.attack : 1;
    const float fadeOut = time > held ? 1 - (time - held) / voice.release : 1;
    samples[i] = sample * fadeIn * fadeOut * voice.volume;
  }
  return samples;
}

// With `wrap`, 30 samples at offset 90 of a mix of 100 put 10 at the end and 20 at the start;
// without it those 20 are dropped. Wrapping needs a mix that is not empty.
void MixInto(std::span<float> mix, size_t offset, std::span<const float> samples, float gain, bool wrap) {
  while (!samples.empty() && (wrap || offset < mix.size())) {
    offset %= mix.size();
    const size_t count = std::min(samples.size(), mix.size() - offset);
    for (size_t i = 0; i < count; ++i) mix[offset + i] += samples[i] * gain;
    samples = samples.subspan(count);
    offset += count;
  }
}

float StepOf(const SynthVoice& voice, const SoundRecipe& recipe) { return voice.step > 0 ? voice.step : recipe.step; }

void MixVoice(const SynthVoice& voice, const SoundRecipe& recipe, std::span<float> dry, std::span<float> wet) {
  const NotePattern pattern = voice.notes.stepCount > 0 ? voice.notes : NotePattern{{{}}, 1};
  const double step = StepOf(voice, recipe);
  std::map<std::pair<float, int>, std::vector<float>> rendered;  // a tune has few different notes
  for (int pass = 0; pass < voice.repeat; ++pass) {
    for (const NotePattern::Note& note : pattern.notes) {
      const float frequency = note.frequency > 0 ? note.frequency : voice.pitch;
      std::vector<float>& samples = rendered[{frequency, note.length}];
      if (samples.empty()) samples = RenderNote(voice, frequency, static_cast<float>(step * note.length));
      // Each offset is worked out from the start, so that rounding does not add up. With 8 steps
      // of 0.25 s, step 3 of the second pass comes 11 * 0.25 = 2.75 s after `start`.
      const size_t offset = ToSamples(voice.start + step * (pass * pattern.stepCount + note.step));
      MixInto(dry, offset, samples, 1, recipe.loop);
      if (voice.echo > 0) MixInto(wet, offset, samples, voice.echo, recipe.loop);
    }
  }
}

}  // namespace

std::optional<NotePattern> NotePattern::Parse(std::string_view text) {
  NotePattern pattern;
  while (!text.empty()) {
    std::string_view token = TakeUntil(text, " \n|");
    if (token.empty()) continue;
    if (token == "-") {
      // Adds 1 to the notes that end right here, so a whole chord is held, and a '-' after a rest
      // stays silent. In "C4 - - ." the note grows to length 3 in a pattern of 4 steps.
      for (Note& note : pattern.notes) note.length += note.step + note.length == pattern.stepCount;
    } else if (token != ".") {
      while (!token.empty()) {
        const std::optional<float> frequency = ParseFrequency(TakeUntil(token, "+"));
        if (!frequency) return std::nullopt;
        pattern.notes.push_back({pattern.stepCount, 1, *frequency});
      }
    }
    ++pattern.stepCount;
  }
  return pattern;
}

float SoundRecipe::Length() const {
  float length = 0;
  for (const SynthVoice& voice : voices) {
    const float played = StepOf(voice, *this) * static_cast<float>(std::max(voice.notes.stepCount, 1) * voice.repeat);
    const float tail = voice.release + (voice.echo > 0 ? kEchoRepeats * echoDelay : 0);
    // The tail of a loop adds no time, as MixInto wraps it round to the start.
    length = std::max(length, voice.start + played + (loop ? 0 : tail));
  }
  return length;
}

std::vector<float> Synthesize(const SoundRecipe& recipe) {
  std::vector<float> mix(ToSamples(recipe.Length()));
  if (mix.empty()) return mix;
  std::vector<float> wet(mix.size());
  for (const SynthVoice& voice : recipe.voices) MixVoice(voice, recipe, mix, wet);

  float echoGain = 1;
  // Every repeat copies the same wet mix, not the echo before it. A feedback of 0.5 gives gains of
  // 1, 0.5, 0.25, 0.125 and 0.0625.
  for (int repeat = 1; repeat <= kEchoRepeats; ++repeat, echoGain *= recipe.echoFeedback) {
    MixInto(mix, ToSamples(static_cast<double>(recipe.echoDelay) * repeat), wet, echoGain, recipe.loop);
  }

  // Starting above zero keeps a silent mix from dividing by zero. As the peak is scaled to the
  // recipe's volume, the volumes of the voices count only relative to one another.
  float peak = 1e-6f;
  for (const float sample : mix) peak = std::max(peak, std::abs(sample));
  const float gain = Clamp01(recipe.volume) / peak;
  for (float& sample : mix) sample *= gain;
  return mix;
}

}  // namespace tovake
