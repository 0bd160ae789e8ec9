/*
 * Short note patterns are turned into samples, and the samples are measured for pitch, loudness
 * and length. The helpers cut out a stretch by its time in seconds and measure its peak or count
 * its waves.
 */
#include "platform/audio/synthesizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>

namespace tovake {
namespace {

// The result only views the samples, so the vector must outlive it, and the stretch must lie
// within it.
std::span<const float> Between(const std::vector<float>& samples, float from, float to) {
  return std::span(samples).subspan(static_cast<size_t>(from * kSampleRate),
                                    static_cast<size_t>((to - from) * kSampleRate));
}

float Peak(std::span<const float> samples) {
  float peak = 0;
  for (const float sample : samples) peak = std::max(peak, std::abs(sample));
  return peak;
}

// Each cycle crosses zero upwards once. Over half a second one crossing counts for 2 Hz, so the
// tolerance of 3 used below forgives one lost at an edge.
float Frequency(std::span<const float> samples) {
  float rises = 0;
  for (size_t i = 1; i < samples.size(); ++i) rises += samples[i - 1] < 0 && samples[i] >= 0;
  return rises * kSampleRate / static_cast<float>(samples.size());
}

TEST(Synthesizer, PlaysNotesHoldsAndRestsAtTheirPitchAndTime) {
  for (const Wave wave : {Wave::Sine, Wave::Triangle, Wave::Square, Wave::Saw}) {
    // Each step lasts 0.5 seconds and the bar line takes none: A4 is held until 1, the rest lasts
    // until 1.5, and C#5 until 2. Silence is measured from 1.1 to let the note die away first. The
    // voice's volume of 9 does not matter, as the whole is brought to a peak of 0.6.
    const SynthVoice voice{.wave = wave, .volume = 9, .notes = NotePattern::Parse("A4 - | . C#5").value()};
    const std::vector<float> samples = Synthesize({.voices = {voice}, .volume = 0.6f, .step = 0.5f});
    EXPECT_NEAR(Frequency(Between(samples, 0.5f, 1)), 440, 3);
    EXPECT_EQ(Peak(Between(samples, 1.1f, 1.45f)), 0);
    EXPECT_NEAR(Frequency(Between(samples, 1.5f, 2)), 554.4f, 3);
    EXPECT_NEAR(Peak(samples), 0.6f, 1e-5f);
  }
}

TEST(Synthesizer, ALoopLastsWholeStepsAndWrapsItsTail) {
  // Two steps make exactly one second. The note ends with the loop, so its release of 0.3 seconds
  // sounds at the start, where the pattern itself has a rest.
  const SynthVoice voice{.notes = NotePattern::Parse(". A4").value(), .release = 0.3f};
  const std::vector<float> samples = Synthesize({.voices = {voice}, .step = 0.5f, .loop = true});
  ASSERT_EQ(samples.size(), kSampleRate);
  EXPECT_GT(Peak(Between(samples, 0, 0.1f)), 0.5f);
  EXPECT_LT(std::abs(samples.front() - samples.back()), 0.05f);
}

TEST(Synthesizer, RefusesUnknownNotes) {
  for (const char* text : {"H4", "C", "C4 D", "Cx4", "C4++E4", "C44"}) EXPECT_FALSE(NotePattern::Parse(text)) << text;
}

}  // namespace
}  // namespace tovake
