// Synthesises every sound effect and music loop of the game into assets/sounds/ as 16-bit
// 44.1 kHz mono WAV files, and writes assets/sounds/clips.json with each clip's name, file,
// duration and loop flag. The output is deterministic: running it again gives the same bytes.
#include "engine/Paths.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Every start time and length in seconds is turned into samples with this rate, and the filters,
// the harmonic limit, the WAV header and the durations in the index use it too. A change here
// therefore reaches all of them together.
constexpr int kSampleRate = 44100;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

enum class Wave { Sine, Triangle, Square, Saw };

// A mono sample buffer. A looping buffer wraps writes past its end round to its start, so
// note tails ring on into the beginning and the loop joins without a click.
class Track {
public:
    // The length is fixed here, rounded to whole samples (0.06 s gives 2646), and nothing grows
    // the buffer later.
    Track(double seconds, bool loop)
        : samples_(static_cast<std::size_t>(std::lround(seconds * kSampleRate)), 0.0f), loop_(loop) {}

    // Mixes by adding, so overlapping notes sum and may go beyond 1.0; ToPcm brings the level back
    // at the end. An effect drops samples outside its buffer, which lets a recipe start a note
    // that outlasts the clip.
    void Add(long index, double value) {
        const long size = static_cast<long>(samples_.size());
        // The second modulo is needed because % keeps the sign of a negative index: with size 100,
        // -1 gives -1, then 99. A loop must hold at least one sample, since the division is by its
        // size.
        if (loop_) index = ((index % size) + size) % size;
        if (index >= 0 && index < size) samples_[static_cast<std::size_t>(index)] += static_cast<float>(value);
    }
    std::size_t size() const { return samples_.size(); }
    bool loop() const { return loop_; }
    // Handed out as a mutable reference so that ToPcm can correct the samples in place.
    std::vector<float>& samples() { return samples_; }

private:
    std::vector<float> samples_;
    bool loop_;
};

// Deterministic white noise (xorshift).
class Noise {
public:
    // Maps the 32-bit state to a value between -1 and 1. The state never becomes 0 when it starts
    // from another value, so neither end of the range is quite reached.
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    // Must not be 0: xorshift would then return 0 for ever and the noise would be a constant -1.
    std::uint32_t state_ = 0x9E3779B9u;
};

// All bursts of a run draw from this one sequence, one value per sample. Adding, lengthening or
// reordering a burst or a clip therefore changes the noise in everything made after it, though the
// result still repeats from run to run.
Noise& SharedNoise() {
    static Noise noise;
    return noise;
}

// Note 69 is 440 Hz and each 12 notes double the frequency, so 72 gives 440 * 2^(3/12), about
// 523.3 Hz. Fractional notes work as well.
double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// One period of a wave at phase p (radians), built from harmonics below the Nyquist limit.
double WaveValue(Wave wave, double phase, double hz) {
    if (wave == Wave::Sine) return std::sin(phase);
    // Harmonics above half the sample rate would fold back as false tones, so their number falls
    // as the pitch rises: 22050 / 2000 allows 11, while 1250 Hz would allow 17 and is cut to 16.
    // The inner max keeps a zero frequency from dividing by zero.
    const int harmonics = std::clamp(static_cast<int>(kSampleRate / 2.0 / std::max(hz, 1.0)), 1, 16);
    double sum = 0.0;
    for (int h = 1; h <= harmonics; ++h) {
        switch (wave) {
            case Wave::Saw: sum += std::sin(h * phase) / h; break;
            case Wave::Square:
                if (h % 2 == 1) sum += std::sin(h * phase) / h;
                break;
            case Wave::Triangle:
                // The integer division h / 2 gives 0, 1, 2 for h = 1, 3, 5, so the signs alternate
                // +, -, + as a triangle's sine series requires.
                if (h % 2 == 1) sum += ((h / 2) % 2 == 0 ? 1.0 : -1.0) * std::sin(h * phase) / (h * h);
                break;
            case Wave::Sine: break;
        }
    }
    // Brings the triangle and the saw to a peak of about 1. The square shares the saw's factor and
    // so settles around 0.5, which matters when choosing its amp beside other waves.
    const double scale = wave == Wave::Triangle ? 8.0 / (std::numbers::pi * std::numbers::pi) : 2.0 / std::numbers::pi;
    return sum * scale;
}

// The loudness shape of a note: a linear attack, an exponential decay (0 = none) and a short
// fade at the end so no note stops with a click.
double Envelope(double t, double length, double attack, double decay) {
    if (t < 0.0 || t >= length) return 0.0;
    // Testing attack > 0 first avoids a division by zero and lets a note with no attack start at
    // full level.
    double level = attack > 0.0 && t < attack ? t / attack : 1.0;
    // The decay clock starts only when the attack is over, so the note reaches full level first.
    // With attack 0.005 and decay 0.05, the level at 0.055 s is exp(-1), about 0.37.
    if (decay > 0.0) level *= std::exp(-(t - std::min(t, attack)) / decay);
    // The fade lasts 10 ms but at most a quarter of the note, so a very short note keeps its body:
    // a length of 0.035 s fades over 0.00875 s.
    const double fade = std::min(0.01, length * 0.25);
    if (t > length - fade) level *= (length - t) / fade;
    return level;
}

// Callers fill this with designated initialisers, which must follow the declaration order, so
// moving a field breaks them. Fields left out keep the defaults below.
struct Tone {
    double start = 0.0;      // seconds
    double length = 0.2;     // seconds
    double hz = 440.0;
    double hzEnd = 0.0;      // glide target (0 = steady)
    Wave wave = Wave::Sine;
    double amp = 0.5;
    double attack = 0.005;
    double decay = 0.0;      // exponential decay constant in seconds (0 = sustained)
    double vibrato = 0.0;    // depth in semitones, at 5.5 Hz
};

void AddTone(Track& track, const Tone& tone) {
    const long first = std::lround(tone.start * kSampleRate);
    const long count = std::lround(tone.length * kSampleRate);
    // Phase is summed step by step instead of computed as frequency times time. When a glide or
    // vibrato changes hz, the wave then bends smoothly, without jumps in phase.
    double phase = 0.0;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The glide moves by equal ratios in equal times, which the ear hears as an even slide.
        // From 140 to 42 Hz the midpoint is sqrt(140 * 42), about 77 Hz, not 91. The start
        // frequency must be above 0 for the ratio to exist.
        double hz = tone.hzEnd > 0.0 ? tone.hz * std::pow(tone.hzEnd / tone.hz, t / tone.length) : tone.hz;
        if (tone.vibrato > 0.0) hz *= std::pow(2.0, tone.vibrato * std::sin(kTwoPi * 5.5 * t) / 12.0);
        phase += kTwoPi * hz / kSampleRate;
        track.Add(first + i, tone.amp * Envelope(t, tone.length, tone.attack, tone.decay) * WaveValue(tone.wave, phase, hz));
    }
}

// Unlike a Tone, a burst decays by default, so a sustained one has to set decay to 0 explicitly,
// as CurtainClose does.
struct NoiseBurst {
    double start = 0.0;
    double length = 0.1;
    double amp = 0.5;
    double cutoff = 4000.0;     // low-pass cutoff in Hz at the start
    double cutoffEnd = 0.0;     // ... and at the end (0 = steady)
    double highpass = 0.0;      // remove content below this frequency (0 = none)
    double attack = 0.001;
    double decay = 0.05;
};

// Shapes white noise with a one-pole low-pass and, if asked, takes away the slow part of the
// result to leave a band. Both filter states start at 0 for each burst, so bursts share only the
// noise sequence.
void AddNoise(Track& track, const NoiseBurst& burst) {
    const long first = std::lround(burst.start * kSampleRate);
    const long count = std::lround(burst.length * kSampleRate);
    double low = 0.0;
    double lowForHigh = 0.0;
    const double hpCoeff = burst.highpass > 0.0 ? 1.0 - std::exp(-kTwoPi * burst.highpass / kSampleRate) : 0.0;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double cutoff =
            burst.cutoffEnd > 0.0 ? burst.cutoff * std::pow(burst.cutoffEnd / burst.cutoff, t / burst.length) : burst.cutoff;
        // The share of the distance to the new noise value covered in one sample: about 0.43 at
        // 4000 Hz and 0.06 at 400 Hz. A low cutoff thus makes the noise quieter as well as duller,
        // and needs a larger amp.
        const double coeff = 1.0 - std::exp(-kTwoPi * cutoff / kSampleRate);
        low += coeff * (SharedNoise().Next() - low);
        double value = low;
        if (hpCoeff > 0.0) {
            // A second low-pass follows the content below the highpass frequency, and subtracting
            // it leaves what lies above.
            lowForHigh += hpCoeff * (value - lowForHigh);
            value -= lowForHigh;
        }
        track.Add(first + i, burst.amp * Envelope(t, burst.length, burst.attack, burst.decay) * value);
    }
}

// A bell: inharmonic sine partials that die away at different speeds.
void AddBell(Track& track, double start, double hz, double amp, double length = 1.2) {
    const double ratios[] = {1.0, 2.0, 2.76, 4.07};
    const double levels[] = {1.0, 0.45, 0.25, 0.12};
    for (int p = 0; p < 4; ++p) {
        // Higher partials get a shorter decay: at length 1.2 the constants are 0.6, 0.34, 0.24 and
        // 0.18 s. The strike is bright and the fundamental is left ringing.
        AddTone(track, {.start = start, .length = length, .hz = hz * ratios[p], .amp = amp * levels[p],
                        .attack = 0.002, .decay = length / (2.0 + p * 1.5)});
    }
}

// A plucked string: a bright attack that mellows quickly.
void AddPluck(Track& track, double start, double hz, double amp, double decay = 0.25) {
    // Four decay constants bring the level down to about 2% before the final fade. The note lasts
    // decay * 4 seconds, which is what to check against the clip length.
    AddTone(track, {.start = start, .length = decay * 4, .hz = hz, .wave = Wave::Triangle, .amp = amp,
                    .attack = 0.003, .decay = decay});
    // The octave above supplies the bright start; it decays 2.5 times faster and lasts half as
    // long.
    AddTone(track, {.start = start, .length = decay * 2, .hz = hz * 2, .amp = amp * 0.3, .attack = 0.002,
                    .decay = decay * 0.4});
}

void AddKick(Track& track, double start, double amp) {
    AddTone(track, {.start = start, .length = 0.35, .hz = 140.0, .hzEnd = 42.0, .amp = amp, .attack = 0.002,
                    .decay = 0.12});
}

void AddSnare(Track& track, double start, double amp) {
    AddNoise(track, {.start = start, .length = 0.2, .amp = amp, .cutoff = 7000.0, .highpass = 800.0, .decay = 0.06});
    AddTone(track, {.start = start, .length = 0.12, .hz = 210.0, .hzEnd = 160.0, .amp = amp * 0.5, .decay = 0.04});
}

void AddHat(Track& track, double start, double amp) {
    AddNoise(track, {.start = start, .length = 0.05, .amp = amp, .cutoff = 12000.0, .highpass = 6000.0, .decay = 0.015});
}

// A brass-like chord voice: a saw with slow attack and a little vibrato.
void AddBrass(Track& track, double start, double length, double hz, double amp) {
    // The decay follows the length, so short and long notes alike still hold roughly half their
    // level when the closing fade begins.
    AddTone(track, {.start = start, .length = length, .hz = hz, .wave = Wave::Saw, .amp = amp, .attack = 0.04,
                    .decay = length * 1.5, .vibrato = 0.08});
}

// ---- Effects ----

Track Click() {
    Track t(0.06, false);
    AddTone(t, {.length = 0.05, .hz = 1800.0, .hzEnd = 1200.0, .amp = 0.6, .attack = 0.001, .decay = 0.012});
    AddNoise(t, {.length = 0.02, .amp = 0.3, .cutoff = 9000.0, .highpass = 3000.0, .decay = 0.004});
    return t;
}

Track CurtainClose() {
    Track t(0.6, false);
    // The long attack fills most of the burst while the cutoff rises, so the sound swells towards
    // the thud at 0.42 s.
    AddNoise(t, {.length = 0.5, .amp = 0.9, .cutoff = 400.0, .cutoffEnd = 5000.0, .attack = 0.35, .decay = 0.0});
    AddTone(t, {.start = 0.42, .length = 0.18, .hz = 110.0, .hzEnd = 55.0, .amp = 0.7, .decay = 0.06});
    return t;
}

Track CurtainOpen() {
    Track t(0.6, false);
    AddNoise(t, {.length = 0.5, .amp = 0.8, .cutoff = 5000.0, .cutoffEnd = 400.0, .attack = 0.03, .decay = 0.2});
    AddBell(t, 0.12, MidiToHz(84), 0.18, 0.45);
    return t;
}

Track Splash() {
    Track t(1.0, false);
    const int notes[] = {72, 76, 79, 84};
    // Each bell is shorter by exactly the delay of its start, so all four end together at 1.0 s,
    // the end of the clip.
    for (int i = 0; i < 4; ++i) AddBell(t, i * 0.09, MidiToHz(notes[i]), 0.28, 1.0 - i * 0.09);
    AddTone(t, {.length = 1.0, .hz = MidiToHz(48), .wave = Wave::Triangle, .amp = 0.25, .attack = 0.02, .decay = 0.4});
    return t;
}

Track AvatarSelect() {
    Track t(0.35, false);
    AddTone(t, {.length = 0.12, .hz = MidiToHz(79), .wave = Wave::Square, .amp = 0.3, .decay = 0.06});
    AddTone(t, {.start = 0.09, .length = 0.26, .hz = MidiToHz(84), .wave = Wave::Square, .amp = 0.3, .decay = 0.08});
    return t;
}

Track InfoBanner() {
    Track t(0.4, false);
    AddNoise(t, {.length = 0.35, .amp = 0.6, .cutoff = 800.0, .cutoffEnd = 6000.0, .attack = 0.15, .decay = 0.1});
    AddPluck(t, 0.12, MidiToHz(76), 0.3, 0.06);
    return t;
}

Track LandSelect() {
    Track t(0.12, false);
    AddTone(t, {.length = 0.11, .hz = 700.0, .hzEnd = 440.0, .amp = 0.6, .attack = 0.001, .decay = 0.03});
    AddNoise(t, {.length = 0.03, .amp = 0.25, .cutoff = 3000.0, .decay = 0.006});
    return t;
}

Track SelectorTick() {
    Track t(0.04, false);
    AddTone(t, {.length = 0.035, .hz = 2600.0, .amp = 0.45, .attack = 0.0005, .decay = 0.006});
    return t;
}

Track TroopsMarch() {
    Track t(0.7, false);
    const double hits[] = {0.0, 0.16, 0.32, 0.4, 0.48};
    for (double at : hits) AddSnare(t, at, 0.45);
    AddKick(t, 0.0, 0.5);
    AddKick(t, 0.32, 0.4);
    return t;
}

// Pitch scales the ringing tones and the starting cutoff of the noise. Despite its name, seedShift
// seeds nothing: it is an offset in Hz on the upper tone alone, so pitch 0.8 with 37 gives 1496 +
// 37 = 1533 Hz. It changes the interval between the two tones from variant to variant.
Track Fight(double pitch, double seedShift) {
    Track t(0.3, false);
    AddNoise(t, {.length = 0.28, .amp = 0.7, .cutoff = 6000.0 * pitch, .cutoffEnd = 1500.0, .decay = 0.07});
    AddTone(t, {.length = 0.25, .hz = 1250.0 * pitch, .hzEnd = 1150.0 * pitch, .amp = 0.25, .decay = 0.05});
    AddTone(t, {.length = 0.25, .hz = 1870.0 * pitch + seedShift, .amp = 0.15, .decay = 0.04});
    // A kick lasts 0.35 s and this clip 0.3 s, so its tail is dropped and ToPcm's end fade hides
    // the cut.
    AddKick(t, 0.0, 0.45);
    return t;
}

Track VictorySting() {
    Track t(1.2, false);
    const int notes[] = {67, 72, 76, 79};
    for (int i = 0; i < 3; ++i) AddBrass(t, i * 0.12, 0.14, MidiToHz(notes[i]), 0.2);
    // The chord enters at 0.36 s, one 0.12 s step after the third rising note, and ends at 1.16 s,
    // inside the clip.
    for (int n : {72, 76, 79, 84}) AddBrass(t, 0.36, 0.8, MidiToHz(n), 0.14);
    AddKick(t, 0.36, 0.5);
    return t;
}

Track DefeatSting() {
    Track t(1.2, false);
    const int notes[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i) AddBrass(t, i * 0.25, 0.26, MidiToHz(notes[i]), 0.2);
    AddBrass(t, 0.75, 0.45, MidiToHz(64), 0.2);
    AddBrass(t, 0.75, 0.45, MidiToHz(52), 0.15);
    return t;
}

Track EndTurnHorn() {
    Track t(0.9, false);
    AddTone(t, {.length = 0.3, .hz = MidiToHz(55), .wave = Wave::Saw, .amp = 0.35, .attack = 0.04, .vibrato = 0.1});
    // Starts 0.02 s before the first note ends, so the horn moves up without a gap.
    AddTone(t, {.start = 0.28, .length = 0.6, .hz = MidiToHz(62), .wave = Wave::Saw, .amp = 0.35, .attack = 0.05,
                .decay = 0.5, .vibrato = 0.12});
    return t;
}

Track CapitalConfirm() {
    Track t(0.7, false);
    AddKick(t, 0.0, 0.6);
    AddNoise(t, {.length = 0.5, .amp = 0.3, .cutoff = 9000.0, .highpass = 4000.0, .decay = 0.15});
    for (int n : {72, 76, 79}) AddBrass(t, 0.02, 0.65, MidiToHz(n), 0.13);
    return t;
}

Track CardPick() {
    Track t(0.15, false);
    AddNoise(t, {.length = 0.13, .amp = 0.6, .cutoff = 1500.0, .cutoffEnd = 8000.0, .highpass = 700.0, .attack = 0.04,
                 .decay = 0.04});
    return t;
}

Track CardDropRejected() {
    Track t(0.3, false);
    AddTone(t, {.length = 0.12, .hz = MidiToHz(50), .wave = Wave::Square, .amp = 0.3, .decay = 0.08});
    AddTone(t, {.start = 0.13, .length = 0.17, .hz = MidiToHz(46), .wave = Wave::Square, .amp = 0.3, .decay = 0.08});
    return t;
}

Track CardDropAccepted() {
    Track t(0.25, false);
    AddNoise(t, {.length = 0.04, .amp = 0.35, .cutoff = 4000.0, .decay = 0.01});
    AddPluck(t, 0.0, MidiToHz(79), 0.35, 0.05);
    // Ends at 0.06 + 0.2 = 0.26 s, just past the 0.25 s buffer, so the last 10 ms are discarded.
    AddPluck(t, 0.06, MidiToHz(86), 0.3, 0.05);
    return t;
}

Track PlayerEliminated() {
    Track t(1.0, false);
    AddBell(t, 0.0, MidiToHz(57), 0.35, 1.0);
    // Only a semitone below the first bell: about 208 Hz against 220 Hz, which beat roughly 12
    // times a second and give the rough, uneasy sound.
    AddBell(t, 0.0, MidiToHz(56), 0.2, 1.0);
    AddTone(t, {.length = 1.0, .hz = MidiToHz(45), .hzEnd = MidiToHz(40), .wave = Wave::Triangle, .amp = 0.3,
                .attack = 0.01, .decay = 0.35});
    return t;
}

// ---- Music loops ----

struct Chord {
    int root;                 // midi note of the bass root
    // MenuMusic reads entries 0 to 2 directly, so its chords need at least three notes.
    std::vector<int> notes;   // midi notes of the chord
};

// Four chords of two beats fill the eight beats, 6 s in all. Notes that cross the end rely on the
// looping Track to carry them into the first bar.
Track MenuMusic() {
    const double beat = 60.0 / 80.0;
    Track t(beat * 8, true);
    const std::vector<Chord> chords = {{48, {60, 64, 67}}, {43, {59, 62, 67}}, {45, {60, 64, 69}}, {41, {60, 65, 69}}};
    for (std::size_t c = 0; c < chords.size(); ++c) {
        const double at = c * 2 * beat;
        for (int n : chords[c].notes) {
            // Each pad outlasts its chord by 0.3 s, the same as the attack of the next, so the
            // chords crossfade. The last one runs to 6.3 s and wraps round to fade under the
            // first.
            AddTone(t, {.start = at, .length = 2 * beat + 0.3, .hz = MidiToHz(n), .wave = Wave::Triangle,
                        .amp = 0.05, .attack = 0.3, .decay = 2.5});
        }
        AddPluck(t, at, MidiToHz(chords[c].root), 0.3, 0.5);
        AddPluck(t, at + beat, MidiToHz(chords[c].root + 12), 0.2, 0.4);
        // Up and back through the chord an octave higher, in four half-beat steps that fill the
        // chord's two beats.
        const int arp[] = {chords[c].notes[0] + 12, chords[c].notes[1] + 12, chords[c].notes[2] + 12,
                           chords[c].notes[1] + 12};
        for (int i = 0; i < 4; ++i) AddPluck(t, at + i * beat / 2, MidiToHz(arp[i]), 0.1, 0.15);
        AddHat(t, at + beat / 2, 0.06);
        AddHat(t, at + 1.5 * beat, 0.06);
    }
    const int melody[] = {76, 79, 74, 71, 72, 76, 72, 74};
    for (int i = 0; i < 8; ++i) AddBell(t, i * beat, MidiToHz(melody[i]), 0.12, 1.1);
    return t;
}

Track MatchMusic() {
    const double beat = 60.0 / 100.0;
    Track t(beat * 8, true);
    const std::vector<Chord> chords = {{38, {62, 65, 69}}, {34, {58, 62, 65}}, {36, {60, 64, 67}}, {33, {61, 64, 69}}};
    for (std::size_t c = 0; c < chords.size(); ++c) {
        const double at = c * 2 * beat;
        // Four bass notes of half a beat each span the chord's two beats exactly.
        for (int e = 0; e < 4; ++e) {
            AddTone(t, {.start = at + e * beat / 2, .length = beat / 2, .hz = MidiToHz(chords[c].root),
                        .wave = Wave::Saw, .amp = 0.12, .attack = 0.005, .decay = 0.12});
        }
        for (int n : chords[c].notes) {
            AddBrass(t, at, 0.45, MidiToHz(n), 0.05);
            AddBrass(t, at + 1.5 * beat, 0.3, MidiToHz(n), 0.04);
        }
        AddKick(t, at, 0.5);
        AddKick(t, at + beat, 0.4);
        AddSnare(t, at + beat, 0.22);
        AddSnare(t, at + 1.75 * beat, 0.1);
    }
    // A fill of four hits in the last beat, growing from 0.12 to 0.195. Steps of 0.25 are exact in
    // binary, so the count cannot drift. The hits at beats 7 and 7.75 add to the snares the last
    // chord already placed there.
    for (double roll = 7.0; roll < 8.0; roll += 0.25) AddSnare(t, roll * beat, 0.12 + (roll - 7.0) * 0.1);
    const int melody[] = {74, 77, 81, 79, 77, 74, 76, 73};
    for (int i = 0; i < 8; ++i) {
        AddTone(t, {.start = i * beat, .length = beat * 0.9, .hz = MidiToHz(melody[i]), .wave = Wave::Square,
                    .amp = 0.06, .attack = 0.02, .decay = 0.5, .vibrato = 0.1});
    }
    return t;
}

Track VictoryMusic() {
    const double beat = 60.0 / 120.0;
    Track t(beat * 8, true);
    const std::vector<Chord> chords = {{48, {60, 64, 67}}, {41, {60, 65, 69}}, {43, {59, 62, 67}}, {48, {64, 67, 72}}};
    for (std::size_t c = 0; c < chords.size(); ++c) {
        const double at = c * 2 * beat;
        for (int n : chords[c].notes) AddBrass(t, at, 2 * beat, MidiToHz(n), 0.05);
        AddPluck(t, at, MidiToHz(chords[c].root), 0.3, 0.4);
        AddKick(t, at, 0.45);
        AddSnare(t, at + beat, 0.15);
    }
    const int fanfare[] = {72, 72, 72, 79, 77, 76, 74, 79, 76, 77, 79, 84};
    // Start times in beats, one for each fanfare note, so the two arrays and the loop bound of 12
    // must change together. The first three split a beat into near-equal thirds.
    const double when[] = {0, 0.33, 0.66, 1, 2, 2.5, 3, 4, 5, 5.5, 6, 7};
    for (int i = 0; i < 12; ++i) AddBrass(t, when[i] * beat, 0.35, MidiToHz(fanfare[i]), 0.1);
    return t;
}

Track DefeatMusic() {
    const double beat = 60.0 / 90.0;
    Track t(beat * 8, true);
    const std::vector<Chord> chords = {{45, {57, 60, 64}}, {41, {57, 60, 65}}, {38, {57, 62, 65}}, {40, {56, 59, 64}}};
    for (std::size_t c = 0; c < chords.size(); ++c) {
        const double at = c * 2 * beat;
        for (int n : chords[c].notes) {
            // Each pad runs 0.4 s into the next chord, matching its attack, so the harmony never
            // drops out; the last one wraps into the first.
            AddTone(t, {.start = at, .length = 2 * beat + 0.4, .hz = MidiToHz(n), .wave = Wave::Triangle,
                        .amp = 0.06, .attack = 0.4, .decay = 3.0});
        }
        AddPluck(t, at, MidiToHz(chords[c].root - 12), 0.35, 0.8);
    }
    const int melody[] = {76, 74, 72, 71, 69, 72, 71, 68};
    for (int i = 0; i < 8; ++i) AddBell(t, i * beat, MidiToHz(melody[i]), 0.1, 1.3);
    return t;
}

// ---- Output ----

struct ClipRecipe {
    std::string name;
    std::string use;
    std::function<Track()> make;
};

// The list order is the order in the index and also the order in which clips draw from the shared
// noise, so inserting a clip with noise alters the later noisy ones. New entries at the end leave
// existing files unchanged.
std::vector<ClipRecipe> AllClips() {
    return {
        {"click", "button click", Click},
        {"curtain_close", "scene transition curtain closing", CurtainClose},
        {"curtain_open", "scene transition curtain opening", CurtainOpen},
        {"splash", "splash screen logo", Splash},
        {"avatar_select", "choosing an avatar in the profile", AvatarSelect},
        {"info_banner", "match info banner in and out", InfoBanner},
        {"land_select", "tapping and selecting a land", LandSelect},
        {"selector_tick", "troop-count selector passing a number", SelectorTick},
        {"troops_march", "troops placed or sent on an order", TroopsMarch},
        {"fight_1", "a unit figure clashing", [] { return Fight(1.0, 0.0); }},
        {"fight_2", "a unit figure clashing", [] { return Fight(0.8, 37.0); }},
        {"fight_3", "a unit figure clashing", [] { return Fight(1.25, -53.0); }},
        {"victory_sting", "end screen, match won", VictorySting},
        {"defeat_sting", "end screen, match lost", DefeatSting},
        {"end_turn_horn", "end of turn", EndTurnHorn},
        {"capital_confirm", "capital confirmed", CapitalConfirm},
        {"card_pick", "recruit card picked up", CardPick},
        {"card_drop_rejected", "recruit card dropped on a land that is not the player's", CardDropRejected},
        {"card_drop_accepted", "recruit card dropped on the player's land", CardDropAccepted},
        {"player_eliminated", "elimination notice", PlayerEliminated},
        {"menu_music", "main menu music loop", MenuMusic},
        {"match_music", "match music loop", MatchMusic},
        {"victory_music", "end screen music after a win", VictoryMusic},
        {"defeat_music", "end screen music after a loss", DefeatMusic},
    };
}

// Scales the clip to a common peak, removes any constant offset of a loop and fades the
// very end of an effect.
std::vector<std::int16_t> ToPcm(Track& track) {
    std::vector<float>& samples = track.samples();
    if (track.loop()) {
        double mean = 0.0;
        for (float s : samples) mean += s;
        mean /= static_cast<double>(samples.size());
        // An offset would use up headroom and jump whenever playback starts or stops. Loops get no
        // end fade, because it would cut a hole at the seam where wrapped tails continue.
        for (float& s : samples) s = static_cast<float>(s - mean);
    }
    if (!track.loop()) {
        // Effects start and end at silence, whatever notes ran past their end.
        const std::size_t fade = std::min<std::size_t>(samples.size() / 4, kSampleRate / 200);
        for (std::size_t i = 0; i < fade; ++i) {
            const float level = static_cast<float>(i) / static_cast<float>(fade);
            // Counts inwards from the end: the last sample is multiplied by 0 and earlier ones by
            // steadily more.
            samples[samples.size() - 1 - i] *= level;
        }
    }
    // Measured after the offset and fade steps, since both can change which sample is the loudest.
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    // Loops peak at 0.7 of full scale and effects at 0.85, so effects stand out over the music. A
    // silent clip gets gain 0 rather than a division by zero.
    const double gain = peak > 0.0f ? (track.loop() ? 0.7 : 0.85) / peak : 0.0;
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i] * gain, -1.0, 1.0) * 32767.0));
    }
    return pcm;
}

// Shifts the bytes out lowest first, so the file does not depend on the byte order of the machine:
// 44100 (0xAC44) is written as 44 AC 00 00.
void PutLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Writes a 44-byte header and then the samples. The folder must already exist, because opening the
// stream does not create it; a failed open leaves the stream in a failed state and gives false.
bool WriteWav(const std::filesystem::path& path, const std::vector<std::int16_t>& pcm) {
    std::ofstream out(path, std::ios::binary);
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size counts everything after its own field: the 44 header bytes less the first 8,
    // plus the samples.
    PutLittleEndian(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    PutLittleEndian(out, 16, 4);              // format chunk size
    PutLittleEndian(out, 1, 2);               // PCM
    PutLittleEndian(out, 1, 2);               // mono
    PutLittleEndian(out, kSampleRate, 4);
    PutLittleEndian(out, kSampleRate * 2, 4); // bytes per second
    PutLittleEndian(out, 2, 2);               // bytes per frame
    PutLittleEndian(out, 16, 2);              // bits per sample
    out.write("data", 4);
    PutLittleEndian(out, dataBytes, 4);
    // Going through uint16_t keeps the two's complement bits of a negative sample, so -1 is
    // written as FF FF.
    for (std::int16_t s : pcm) PutLittleEndian(out, static_cast<std::uint16_t>(s), 2);
    return static_cast<bool>(out);
}

}  // namespace

// Runs each recipe in turn: synthesise the Track, convert it with ToPcm, write the WAV, then add
// its entry to the index. It stops with exit code 1 at the first WAV that fails, leaving those
// already written in place.
int main(int argc, char** argv) {
    CLI::App app{"Synthesise the game's sound clips and their index clips.json"};
    // The default folder in the source tree; the option below overwrites the string only when it
    // is given.
    std::string outDir = std::string(OSTRANE_SOURCE_ASSETS) + "/sounds";
    app.add_option("-o,--out", outDir, "output folder");
    std::string dataDirOption;
    app.add_option("--data-dir", dataDirOption, "Folder for preferences (default: a fresh temporary folder)");
    CLI11_PARSE(app, argc, argv);
    // Built after parsing, when the option has its value, and kept as a named local so that it
    // lives until main returns.
    const eng::ScopedDataDir dataDir(dataDirOption);

    std::filesystem::create_directories(outDir);
    // The ordered variant keeps keys in insertion order, which fixes the layout of clips.json.
    nlohmann::ordered_json index;
    index["sample_rate"] = kSampleRate;
    index["channels"] = 1;
    index["clips"] = nlohmann::ordered_json::array();
    std::uintmax_t totalBytes = 0;
    for (const ClipRecipe& recipe : AllClips()) {
        Track track = recipe.make();
        const std::vector<std::int16_t> pcm = ToPcm(track);
        const std::string file = recipe.name + ".wav";
        if (!WriteWav(std::filesystem::path(outDir) / file, pcm)) {
            std::cerr << "cannot write " << file << "\n";
            return 1;
        }
        // Counts the 44 header bytes and two bytes per sample; clips.json is not part of the
        // total.
        totalBytes += 44 + pcm.size() * 2;
        // Taken from the real sample count, not the requested length, and rounded to microseconds:
        // 235200 samples give 5.333333.
        const double seconds = std::round(static_cast<double>(pcm.size()) / kSampleRate * 1e6) / 1e6;
        // A list made up of pairs that each start with a string becomes a JSON object, so this
        // appends one object per clip.
        index["clips"].push_back({{"name", recipe.name}, {"file", file}, {"duration", seconds}, {"loop", track.loop()},
                                  {"use", recipe.use}});
    }
    // Written last, so a run that fails on a WAV leaves an earlier index untouched.
    std::ofstream(std::filesystem::path(outDir) / "clips.json") << index.dump(2) << "\n";
    std::cout << index["clips"].size() << " clips, " << totalBytes << " bytes in " << outDir << "\n";
    return 0;
}
