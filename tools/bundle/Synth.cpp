/*
 * Turns one-line sound recipes into 16-bit samples that come out the same on every machine.
 * parseRecipe reads the words into settings and layers and checks every value, how the rhythm fits
 * a loop and how the layers fit an effect, so that synthesize fails only when nothing sounds.
 * synthesize sizes a Canvas from the recipe's seconds, circular for loops so that tails wrap to
 * the start, and gives each layer its own seeded Random. It renders rhythmic and crowd layers
 * through voice on the bars from musicOf, renders the rest through effectLayer, then scales the
 * loudest sample to the peak.
 */
#include "tools/bundle/Synth.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <set>

namespace bundle {

namespace {

// [SECTION] Maths from +, -, *, / and floor only, so every machine computes the same

constexpr double kPi = 3.14159265358979323846;
constexpr double kLn2 = 0.69314718055994530942;

// sin(2 pi t): reduced to a quarter turn, then its Taylor series to the 19th power.
double sinTurns(double t) {
    // Only the fraction of a turn matters: x lands in [-0.5, 0.5), so y lands in [-pi, pi).
    double x = t - std::floor(t);
    if (x >= 0.5)
        x -= 1.0;
    double y = 2.0 * kPi * x;
    // Using sin(pi - y) = sin(y), this folds y into [-pi/2, pi/2], where the series converges
    // fastest. For t = 0.4, y = 0.8 pi folds to 0.2 pi.
    if (y > kPi / 2)
        y = kPi - y;
    else if (y < -kPi / 2)
        y = -kPi - y;
    const double y2 = y * y;
    double term = y, sum = y;
    // Each pass turns the term in y^(2n-1) into the next odd power with its sign flipped; nine
    // passes stop at y^19.
    for (int n = 1; n <= 9; ++n) {
        term *= -y2 / static_cast<double>((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

// e^x: x = k ln 2 + r with |r| <= ln 2 / 2, the series of e^r, then the exact 2^k.
double expo(double x) {
    // Below -700 the result is taken as 0, and above 700 x is clamped so that the scaling by 2^k
    // stays within the double range.
    if (x < -700)
        return 0;
    if (x > 700)
        x = 700;
    // k is x / ln 2 rounded to the nearest integer, so |r| <= ln 2 / 2. For x = 3 ln 2, k = 3 and
    // r is about 0, giving 8.
    const double k = std::floor(x / kLn2 + 0.5);
    const double r = x - k * kLn2;
    double term = 1, sum = 1;
    for (int n = 1; n <= 14; ++n) {
        term *= r / n;
        sum += term;
    }
    // ldexp scales by 2^k exactly, so only the series adds rounding.
    return std::ldexp(sum, static_cast<int>(k));
}

// ln x for x > 0: x = m 2^e with m in [0.7, 1.4), then 2 atanh((m - 1) / (m + 1)).
double loge(double x) {
    int e = 0;
    // frexp gives m in [0.5, 1); doubling m when it is below 1/sqrt 2 moves it into [0.707, 1.414)
    // while x = m 2^e still holds.
    double m = std::frexp(x, &e);
    if (m < 0.70710678118654752) {
        m *= 2;
        e -= 1;
    }
    // |s| stays under about 0.172 there, so 20 more odd powers of s are plenty for ln m = 2 (s +
    // s^3/3 + s^5/5 + ...).
    const double s = (m - 1) / (m + 1), s2 = s * s;
    double term = s, sum = s;
    for (int n = 1; n <= 20; ++n) {
        term *= s2;
        sum += term / (2 * n + 1);
    }
    return 2 * sum + e * kLn2;
}

double midiToHz(double note) {
    // Computes 440 * 2^((note - 69) / 12): note 69 gives 440 Hz, note 81 gives 880 Hz, and note
    // 45, the default key, gives 110 Hz.
    return 440.0 * expo((note - 69.0) / 12.0 * kLn2);
}

// splitmix64: a fixed sequence for a fixed seed.
struct Random {
    explicit Random(std::uint64_t seed) : state(seed) {}
    std::uint64_t next() {
        // The state moves by a fixed odd step on each call and is then mixed, so each draw depends
        // only on the seed and on how many draws came before.
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The top 53 bits of a draw, divided by 2^53, fill [0, 1) evenly.
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); } // [0, 1)
    double noise() { return unit() * 2 - 1; }
    std::uint64_t state;
};

// One-pole low-pass coefficient for a cut-off frequency.
double lowPassCoefficient(double hz) {
    // Gives the a of y += a (x - y) for a one-pole filter at cut-off hz; it nears 0 for low
    // cut-offs and grows toward 1 for high ones.
    return 1 - expo(-2 * kPi * hz / kSoundRate);
}

// [SECTION] The canvas: a straight buffer for effects, a circle for looped sounds

struct Canvas {
    std::vector<double> samples;
    bool circular = false;

    std::int64_t size() const { return static_cast<std::int64_t>(samples.size()); }
    void add(std::int64_t index, double value) {
        const std::int64_t n = size();
        // A circular canvas wraps every index, negative ones included, so sound that starts before
        // or rings past a loop's end lands on the other side; a straight canvas drops it.
        if (circular) {
            index %= n;
            if (index < 0)
                index += n;
        } else if (index < 0 || index >= n) {
            return;
        }
        samples[static_cast<std::size_t>(index)] += value;
    }
};

std::int64_t sampleAt(double seconds) {
    // Rounds to the nearest sample.
    return static_cast<std::int64_t>(std::floor(seconds * kSoundRate + 0.5));
}

// [SECTION] Oscillators and notes

enum class Wave { Sine, Square, Saw, Triangle };

// A band-limited wave at `phase` turns: its harmonics up to 4 kHz (at most 8), each
// from the one before by the Chebyshev recurrence, so one sine and one cosine serve.
double wave(Wave kind, double phase, double hz) {
    const double s1 = sinTurns(phase);
    if (kind == Wave::Sine)
        return s1;
    // This is 2 cos(2 pi phase), taken as a sine a quarter turn later. It drives sin((n+1)x) = 2
    // cos x sin(nx) - sin((n-1)x).
    const double c2 = 2 * sinTurns(phase + 0.25);
    double previous = 0, current = s1, sum = 0;
    // The fundamental always sounds, and higher harmonics stop at the eighth or once n * hz
    // reaches 4 kHz. At 1000 Hz only n = 1 to 3 are made, so a square gets harmonics 1 and 3.
    for (int n = 1; n <= 8 && (n == 1 || n * hz < 4000.0); ++n) {
        switch (kind) {
        case Wave::Square:
            if (n % 2 == 1)
                sum += current / n;
            break;
        case Wave::Saw:
            sum += current / n;
            break;
        case Wave::Triangle:
            // Odd harmonics with alternating signs (+1, -3, +5, -7), each over n squared.
            if (n % 2 == 1)
                sum += ((n / 2) % 2 == 0 ? current : -current) / (n * n);
            break;
        case Wave::Sine:
            break;
        }
        const double next = c2 * current - previous;
        previous = current;
        current = next;
    }
    switch (kind) {
    case Wave::Square:
        // The factors are the series amplitudes of the ideal waves (4/pi, 2/pi, 8/pi^2); the
        // square is also lowered to 0.8.
        return sum * (4 / kPi) * 0.8;
    case Wave::Saw:
        return sum * (2 / kPi);
    default:
        return sum * (8 / (kPi * kPi));
    }
}

// Times in seconds: a linear rise over attack, an exponential fall with time constant decay, and a
// linear fade over release. note rings its release after the length, while noiseBurst fades inside
// it.
struct Envelope {
    double attack = 0.003;
    double decay = 0; // time constant; 0 holds the level
    double release = 0.005;
};

// A note of `length` seconds whose release rings on after it; the pitch glides
// exponentially from `hz` to `toHz` over the length.
void note(Canvas& canvas, double start, double length, double hz, double toHz, double amp, Wave kind,
          const Envelope& env) {
    // The release rings after length, so a note writes length + release seconds from start.
    const double total = length + env.release;
    const std::int64_t first = sampleAt(start);
    const std::int64_t count = sampleAt(total);
    // glide is ln(toHz / hz), so hz * e^(glide * t / length) runs from hz to toHz; a kick's 120 to
    // 42 Hz sits on 42 Hz once its length is over.
    const double glide = hz == toHz ? 0 : loge(toHz / hz);
    double phase = 0;
    for (std::int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSoundRate;
        double e = env.attack > 0 && t < env.attack ? t / env.attack : 1;
        if (env.decay > 0)
            e *= expo(-t / env.decay);
        // Over the release the level falls linearly and reaches 0 at length + release.
        if (t > length)
            e *= 1 - (t - length) / env.release;
        const double f = glide == 0 ? hz : hz * expo(glide * (t < length ? t / length : 1));
        canvas.add(first + i, amp * e * wave(kind, phase, f));
        // The phase advances by the current frequency, which keeps glides continuous, and is held
        // in [0, 1) so sinTurns gets small arguments.
        phase += f / kSoundRate;
        phase -= std::floor(phase);
    }
}

// Noise through two one-pole low-passes and one high-pass, under the envelope.
void noiseBurst(Canvas& canvas, Random& random, double start, double length, double amp, double lowPass,
                double highPass, const Envelope& env) {
    // A lowPass or highPass of 0 switches that filter off.
    const double a = lowPass > 0 ? lowPassCoefficient(lowPass) : 1;
    const double b = highPass > 0 ? lowPassCoefficient(highPass) : 0;
    double y1 = 0, y2 = 0, h = 0;
    const std::int64_t first = sampleAt(start);
    const std::int64_t count = sampleAt(length);
    for (std::int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSoundRate;
        double x = random.noise();
        if (lowPass > 0) {
            y1 += a * (x - y1);
            y2 += a * (y1 - y2);
            x = y2;
        }
        if (highPass > 0) {
            // The high-pass output is the signal minus a low-passed copy of itself.
            h += b * (x - h);
            x -= h;
        }
        double e = env.attack > 0 && t < env.attack ? t / env.attack : 1;
        if (env.decay > 0)
            e *= expo(-t / env.decay);
        // Unlike note, the fade takes the burst's last release seconds inside its length, so the
        // burst ends at start + length.
        const double tail = length - t;
        if (tail < env.release)
            e *= tail / env.release;
        canvas.add(first + i, amp * e * x);
    }
}

// [SECTION] Recipe values

struct LayerSpec {
    // The word that opens a layer; keys are the only key= names that layer accepts.
    const char* kind;
    std::set<std::string> keys;
    bool rhythmic; // needs tempo (and a key for pitched voices)
    bool pitched;
};

const std::vector<LayerSpec>& layerSpecs() {
    static const std::vector<LayerSpec> specs = {
        {"noise", {"at", "len", "amp", "lp", "hp", "attack", "decay"}, false, false},
        {"tone", {"at", "len", "amp", "freq", "from", "to", "wave", "attack", "decay"}, false, false},
        {"bell", {"at", "len", "amp", "freq", "decay"}, false, false},
        {"pad", {"amp", "octave", "wave"}, true, true},
        {"bass", {"amp", "octave", "wave", "pattern"}, true, true},
        {"arp", {"amp", "octave", "wave", "rate"}, true, true},
        {"lead", {"amp", "octave", "wave", "rate", "rest"}, true, true},
        {"kick", {"amp", "pattern"}, true, false},
        {"snare", {"amp", "pattern"}, true, false},
        {"hat", {"amp", "pattern"}, true, false},
        {"crowd", {"amp", "lp", "cheers"}, false, false},
    };
    return specs;
}

const LayerSpec* specOf(const std::string& kind) {
    for (const LayerSpec& spec : layerSpecs())
        if (kind == spec.kind)
            return &spec;
    return nullptr;
}

double parseReal(const Line& line, const std::string& key, const std::string& text) {
    double value = 0;
    // from_chars must consume the whole text, so "1.5s" and "" fail, and isfinite rejects
    // infinities and NaN.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        line.fail(key + "=" + text + ": not a number");
    return value;
}

struct Range {
    double lo, hi;
};

// The allowed values of every numeric key.
Range rangeOf(const std::string& key) {
    // Every numeric key that parseRecipe lets through, on a layer or as seed or tempo, is listed
    // here, so at finds each one.
    static const std::map<std::string, Range> ranges = {
        {"seed", {0, 4294967295.0}}, {"tempo", {30, 300}},  {"at", {0, 60}},
        {"len", {0.01, 60}},         {"amp", {0, 10}},      {"lp", {20, 11000}},
        {"hp", {20, 11000}},         {"attack", {0, 10}},   {"decay", {0, 60}},
        {"freq", {20, 11000}},       {"from", {20, 11000}}, {"to", {20, 11000}},
        {"octave", {0, 4}},          {"rate", {1, 8}},      {"rest", {0, 0.9}},
        {"cheers", {0, 50}},
    };
    return ranges.at(key);
}

// A numeric value of a layer or the settings, or the fallback when it is not given.
double real(const Line& line, const std::map<std::string, std::string>& values, const std::string& key,
            double fallback) {
    auto it = values.find(key);
    if (it == values.end())
        return fallback;
    const double v = parseReal(line, key, it->second);
    const Range r = rangeOf(key);
    // Both bounds are inclusive, so tempo=30 and tempo=300 both pass.
    if (v < r.lo || v > r.hi)
        line.fail(key + "=" + it->second + ": outside " + std::to_string(r.lo) + " .. " +
                  std::to_string(r.hi));
    return v;
}

Wave waveOf(const Line& line, const SynthLayer& layer, Wave fallback) {
    auto it = layer.values.find("wave");
    if (it == layer.values.end())
        return fallback;
    const std::string& w = it->second;
    if (w == "sine")
        return Wave::Sine;
    if (w == "square")
        return Wave::Square;
    if (w == "saw")
        return Wave::Saw;
    if (w == "triangle")
        return Wave::Triangle;
    line.fail("wave=" + w + ": expected sine, square, saw or triangle");
}

// "A2", "Db3", "Eb2" (or C#3 where no comment sign interferes) as a MIDI note number.
int noteNumber(const Line& line, const std::string& text) {
    // Semitones above C for A to G, indexed from 'A'.
    static const int semitones[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (text.size() < 2 || text[0] < 'A' || text[0] > 'G')
        line.fail("key=" + text + ": expected a note such as A2, C#3 or Eb2");
    int n = semitones[text[0] - 'A'];
    std::size_t at = 1;
    // A '#' raises the note and a 'b' lowers it by a semitone; exactly one octave digit, 0 to 7,
    // must follow.
    if (text[at] == '#')
        ++n, ++at;
    else if (text[at] == 'b')
        --n, ++at;
    if (at + 1 != text.size() || text[at] < '0' || text[at] > '7')
        line.fail("key=" + text + ": expected a note such as A2, C#3 or Eb2");
    // MIDI puts C of octave 0 at 12: A2 = 9 + 12 * 3 = 45, C#3 = 1 + 48 = 49, Eb2 = 3 + 36 = 39.
    return n + 12 * (text[at] - '0' + 1);
}

std::vector<int> chordList(const Line& line, const std::string& text) {
    std::vector<int> degrees;
    // The loop runs while at <= size, so an empty text or a trailing comma yields an empty word
    // and fails; "1,4,5" gives 1, 4, 5.
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t comma = text.find(',', at);
        if (comma == std::string::npos)
            comma = text.size();
        std::string word = text.substr(at, comma - at);
        if (word.size() != 1 || word[0] < '1' || word[0] > '7')
            line.fail("chords=" + text + ": expected scale degrees 1-7 separated by commas");
        degrees.push_back(word[0] - '0');
        at = comma + 1;
    }
    return degrees;
}

void checkPattern(const Line& line, const std::string& text) {
    // X is a full hit, x a softer one at 0.7, and '.' a rest.
    if (text.empty() || text.size() > 32 || text.find_first_not_of("Xx.") != std::string::npos)
        line.fail("pattern=" + text + ": expected 1 to 32 steps of X, x or .");
}

// [SECTION] Music

struct Music {
    // Beat and bar in seconds, four beats to a bar.
    double beat = 0.5;
    double bar = 2.0;
    int bars = 0;
    int keyNote = 45;
    // Semitones of the seven scale degrees above keyNote.
    std::vector<int> intervals;
    // Scale degrees, one chord per bar, repeating through the sound.
    std::vector<int> chords{1};

    // The MIDI note of scale degree `degree` (1 = the key; may pass 7) `octaves` above.
    int degreeNote(int degree, int octaves) const {
        int d = degree - 1;
        // up is d / 7 rounded down, negative d included, so degrees 0 and -1 fall in the octave
        // below. With keyNote 45 in major, degree 8 gives 57 and degree -1 gives 45 + 9 - 12 = 42,
        // before octaves.
        int up = d >= 0 ? d / 7 : (d - 6) / 7;
        return keyNote + intervals[static_cast<std::size_t>(d - 7 * up)] + 12 * (up + octaves);
    }
    // Bar b uses chords[b mod count], so the progression repeats.
    int chordAt(int bar) const { return chords[static_cast<std::size_t>(bar) % chords.size()]; }
};

void hits(const Line& line, const SynthLayer& layer, const Music& m, const char* fallback,
          const std::function<void(double start, double step, double velocity, int bar)>& hit) {
    auto it = layer.values.find("pattern");
    const std::string pattern = it == layer.values.end() ? fallback : it->second;
    // The steps divide a bar evenly: "X...X..." in a 2 s bar gives 0.25 s steps and full hits at 0
    // s and 1 s of every bar.
    const double step = m.bar / static_cast<double>(pattern.size());
    for (int b = 0; b < m.bars; ++b)
        for (std::size_t s = 0; s < pattern.size(); ++s)
            if (pattern[s] != '.')
                hit(b * m.bar + static_cast<double>(s) * step, step, pattern[s] == 'X' ? 1.0 : 0.7, b);
}

void crowd(Canvas& canvas, Random& random, double amp, double lowPass, int cheers) {
    const std::int64_t n = canvas.size();
    const double seconds = static_cast<double>(n) / kSoundRate;
    // The bed: noise filtered around the circle twice, so the filters' state at the
    // start is what the end leaves behind.
    std::vector<double> white(static_cast<std::size_t>(n));
    for (double& w : white)
        w = random.noise();
    const double a = lowPassCoefficient(lowPass), b = lowPassCoefficient(150);
    double y1 = 0, y2 = 0, h = 0;
    // The first pass only primes y1, y2 and h; only the second pass writes to the canvas.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::int64_t i = 0; i < n; ++i) {
            y1 += a * (white[static_cast<std::size_t>(i)] - y1);
            y2 += a * (y1 - y2);
            // h is the band low-passed again at 150 Hz, so y2 - h keeps roughly 150 Hz up to the
            // cut-off.
            h += b * (y2 - h);
            if (pass == 1) {
                const double t = static_cast<double>(i) / static_cast<double>(n);
                // The swell's sines make 3, 7 and 13 whole cycles over the canvas, so the swell
                // meets itself at the loop seam.
                const double swell =
                    1 + 0.25 * sinTurns(3 * t) + 0.15 * sinTurns(7 * t + 0.3) + 0.1 * sinTurns(13 * t + 0.7);
                canvas.add(i, amp * 3 * swell * (y2 - h));
            }
        }
    }
    // Cheers: brighter swells of a second or two, anywhere on the circle.
    for (int c = 0; c < cheers; ++c) {
        // A cheer starts anywhere in the sound; past the end it wraps on a circular canvas and is
        // cut on a straight one.
        const double start = random.unit() * seconds;
        const double length = 1.2 + random.unit();
        const double level = amp * (0.8 + 0.4 * random.unit());
        // Each cheer is rendered alone on a straight canvas of its own length, then added at its
        // start.
        Canvas burst{std::vector<double>(static_cast<std::size_t>(sampleAt(length))), false};
        noiseBurst(burst, random, 0, length, 1.0, 2500, 600, Envelope{0, 0, 0.01});
        const std::int64_t first = sampleAt(start);
        for (std::int64_t i = 0; i < burst.size(); ++i) {
            // sin(pi * i / N) squared rises from 0 to 1 at the middle and back to 0, so each cheer
            // swells and fades without a click.
            const double shape = sinTurns(static_cast<double>(i) / static_cast<double>(burst.size()) / 2);
            canvas.add(first + i, level * 4 * shape * shape * burst.samples[static_cast<std::size_t>(i)]);
        }
    }
}

void voice(Canvas& canvas, Random& random, const Line& line, const SynthLayer& layer, const Music& m) {
    const double amp = real(line, layer.values, "amp", 1);
    // -1 marks an octave that was not given (the key allows 0 to 4), so octaveOr falls back to
    // each voice's own default.
    const int octave = static_cast<int>(real(line, layer.values, "octave", -1));
    auto octaveOr = [&](int fallback) { return octave >= 0 ? octave : fallback; };
    const std::string& kind = layer.kind;
    // Each bar plays a triad on the chord degrees +0, +2 and +4, each note at a third of amp; the
    // 0.4 s release rings into the next bar.
    if (kind == "pad") {
        const Wave w = waveOf(line, layer, Wave::Saw);
        for (int b = 0; b < m.bars; ++b)
            for (int k = 0; k < 3; ++k)
                note(canvas, b * m.bar, m.bar, midiToHz(m.degreeNote(m.chordAt(b) + 2 * k, octaveOr(2))),
                     midiToHz(m.degreeNote(m.chordAt(b) + 2 * k, octaveOr(2))), amp / 3, w,
                     Envelope{0.25, 0, 0.4});
    } else if (kind == "bass") {
        const Wave w = waveOf(line, layer, Wave::Saw);
        // Each hit plays the root of its bar's chord for 90% of a step, at the hit's velocity.
        hits(line, layer, m, "X.x.X.x.", [&](double start, double step, double velocity, int b) {
            const double hz = midiToHz(m.degreeNote(m.chordAt(b), octaveOr(0)));
            note(canvas, start, step * 0.9, hz, hz, amp * velocity, w, Envelope{0.005, 0.25, 0.05});
        });
    } else if (kind == "arp") {
        const Wave w = waveOf(line, layer, Wave::Triangle);
        const int rate = static_cast<int>(real(line, layer.values, "rate", 2));
        // 4 * rate notes of beat / rate fill each bar, so rate 2 plays eight notes a bar.
        const double length = m.beat / rate;
        for (int b = 0; b < m.bars; ++b)
            for (int i = 0; i < 4 * rate; ++i) {
                // In each group of four: root, third, fifth, then the octave (degree + 7).
                const int degree = m.chordAt(b) + (i % 4 == 3 ? 7 : 2 * (i % 4));
                const double hz = midiToHz(m.degreeNote(degree, octaveOr(3)));
                note(canvas, b * m.bar + i * length, length * 0.8, hz, hz, amp, w,
                     Envelope{0.005, 0.2, 0.05});
            }
    } else if (kind == "lead") {
        const Wave w = waveOf(line, layer, Wave::Square);
        const int rate = static_cast<int>(real(line, layer.values, "rate", 1));
        const double rest = real(line, layer.values, "rest", 0.2);
        const double length = m.beat / rate;
        // degree carries across bars, so the walk continues from where the last bar left it.
        int degree = m.chordAt(0);
        for (int b = 0; b < m.bars; ++b)
            for (int i = 0; i < 4 * rate; ++i) {
                // A walk on the scale that lands on a chord tone at each bar.
                if (i == 0) {
                    const int root = m.chordAt(b);
                    int best = root;
                    // At each bar the walk moves to the chord tone nearest its current degree;
                    // only a strictly closer tone replaces one listed earlier, so the root wins
                    // ties.
                    for (int tone : {root, root + 2, root + 4, root + 7})
                        if (std::abs(tone - degree) < std::abs(best - degree))
                            best = tone;
                    degree = best;
                } else {
                    // Steps from -2 to 2 that favor single steps; the clamp keeps the walk within
                    // degrees -1 to 10.
                    static const int steps[] = {-2, -1, -1, 1, 1, 2, 0};
                    degree += steps[random.next() % 7];
                    degree = std::clamp(degree, -1, 10);
                }
                // A bar's first note always sounds, and the others drop with probability rest.
                // unit() is drawn on every other step whatever rest is, so rest changes which
                // notes sound but not the walk.
                if (i != 0 && random.unit() < rest)
                    continue;
                const double hz = midiToHz(m.degreeNote(degree, octaveOr(3)));
                note(canvas, b * m.bar + i * length, length * 0.85, hz, hz, amp, w,
                     Envelope{0.01, 0.4, 0.08});
            }
    } else if (kind == "kick") {
        hits(line, layer, m, "X...X...", [&](double start, double, double velocity, int) {
            // A sine sliding from 120 to 42 Hz.
            note(canvas, start, 0.16, 120, 42, amp * velocity, Wave::Sine, Envelope{0.002, 0.09, 0.02});
        });
    } else if (kind == "snare") {
        hits(line, layer, m, "..X...X.", [&](double start, double, double velocity, int) {
            // Noise above 1200 Hz over a short sine sliding from 190 to 170 Hz.
            noiseBurst(canvas, random, start, 0.18, amp * velocity * 1.6, 0, 1200,
                       Envelope{0.001, 0.06, 0.01});
            note(canvas, start, 0.1, 190, 170, amp * velocity * 0.5, Wave::Sine, Envelope{0.001, 0.05, 0.01});
        });
    } else if (kind == "hat") {
        hits(line, layer, m, "x.x.x.x.", [&](double start, double, double velocity, int) {
            noiseBurst(canvas, random, start, 0.05, amp * velocity * 1.5, 0, 6000,
                       Envelope{0.001, 0.015, 0.005});
        });
    } else if (kind == "crowd") {
        // The crowd ignores bars; it defaults to lp=900 and 3 cheers.
        crowd(canvas, random, amp, real(line, layer.values, "lp", 900),
              static_cast<int>(real(line, layer.values, "cheers", 3)));
    }
}

// [SECTION] Effects layers

void effectLayer(Canvas& canvas, Random& random, const Line& line, const SynthLayer& layer) {
    const auto& v = layer.values;
    // at and len default to 0 here, but parseRecipe has already required len= for these layers.
    const double at = real(line, v, "at", 0);
    const double len = real(line, v, "len", 0);
    const double amp = real(line, v, "amp", 1);
    if (layer.kind == "noise") {
        // decay defaults to a third of the length.
        Envelope env{real(line, v, "attack", 0.002), real(line, v, "decay", len / 3), 0.005};
        noiseBurst(canvas, random, at, len, amp, real(line, v, "lp", 0), real(line, v, "hp", 0), env);
    } else if (layer.kind == "tone") {
        const double freq = real(line, v, "freq", 0);
        const double from = real(line, v, "from", freq);
        const double to = real(line, v, "to", freq);
        Envelope env{real(line, v, "attack", 0.003), real(line, v, "decay", len / 3), 0};
        env.release = 0.005;
        // The length leaves room for the 5 ms release, so the tone ends at at + len; from and to
        // default to freq, so freq= alone plays a steady tone.
        note(canvas, at, len - env.release, from, to, amp, waveOf(line, layer, Wave::Sine), env);
    } else if (layer.kind == "bell") {
        const double freq = real(line, v, "freq", 0);
        const double decay = real(line, v, "decay", len / 3);
        static const double ratios[] = {1.0, 2.0, 2.76, 4.07, 5.40};
        static const double levels[] = {1.0, 0.6, 0.45, 0.3, 0.2};
        for (int k = 0; k < 5; ++k) {
            // Partials at 10 kHz or above are dropped: freq=2000 keeps ratios up to 4.07 (8140 Hz)
            // and drops 5.40 (10800 Hz).
            if (freq * ratios[k] >= 10000)
                break;
            note(canvas, at, len - 0.005, freq * ratios[k], freq * ratios[k], amp * levels[k], Wave::Sine,
                 Envelope{0.002, decay / (1 + 0.7 * k), 0.005});
        }
    }
}

} // namespace

// Reads words from first onward: a bare word opens a layer, and key=value goes to the settings
// until the first layer, then to the latest layer. A later value for the same key replaces an
// earlier one.
void parseRecipe(const Line& line, std::size_t first, SoundRecipe& recipe) {
    static const std::set<std::string> settings = {"seed", "tempo", "key", "scale", "chords"};
    for (std::size_t i = first; i < line.words.size(); ++i) {
        const std::string& word = line.words[i];
        const std::size_t eq = word.find('=');
        if (eq == std::string::npos) {
            if (!specOf(word))
                line.fail("unknown layer \"" + word +
                          "\" (noise, tone, bell, pad, bass, arp, lead, kick, snare, hat, crowd)");
            recipe.layers.push_back({word, {}});
            continue;
        }
        const std::string key = word.substr(0, eq), value = word.substr(eq + 1);
        if (value.empty())
            line.fail(word + ": no value");
        if (recipe.layers.empty()) {
            if (!settings.count(key))
                line.fail("unknown setting \"" + key + "\" (seed, tempo, key, scale, chords)");
            recipe.settings[key] = value;
        } else {
            // specOf cannot return null here, because a layer is pushed only after its kind was
            // found.
            const LayerSpec& spec = *specOf(recipe.layers.back().kind);
            if (!spec.keys.count(key))
                line.fail("a " + recipe.layers.back().kind + " layer has no \"" + key + "\"");
            recipe.layers.back().values[key] = value;
        }
    }
    if (recipe.layers.empty())
        line.fail("the recipe has no layer");

    // Check every value now, so that synthesis cannot fail.
    recipe.seed = static_cast<std::uint64_t>(real(line, recipe.settings, "seed", 1));
    bool rhythmic = false, pitched = false;
    for (const SynthLayer& layer : recipe.layers) {
        const LayerSpec& spec = *specOf(layer.kind);
        rhythmic = rhythmic || spec.rhythmic;
        pitched = pitched || spec.pitched;
        // Effect layers other than crowd need len=, and in an effect they must end by
        // recipe.seconds; in a loop they may run over and wrap.
        if (!spec.rhythmic && layer.kind != "crowd") {
            const double at = real(line, layer.values, "at", 0);
            if (!layer.values.count("len"))
                line.fail("a " + layer.kind + " layer needs len=");
            const double len = real(line, layer.values, "len", 0);
            if (!recipe.looped && at + len > recipe.seconds + 1e-9)
                line.fail("a " + layer.kind + " layer ends after the sound's " +
                          std::to_string(recipe.seconds) + " s");
        }
        if (auto it = layer.values.find("pattern"); it != layer.values.end())
            checkPattern(line, it->second);
        // Called only to check the wave name; the value is not used here.
        waveOf(line, layer, Wave::Sine);
        // Each numeric key is range-checked here, so synthesize's later reads cannot fail.
        for (const auto& [key, value] : layer.values)
            if (key != "wave" && key != "pattern")
                real(line, layer.values, key, 0);
        if (layer.kind == "tone" && !layer.values.count("freq") &&
            !(layer.values.count("from") && layer.values.count("to")))
            line.fail("a tone needs freq= or from= and to=");
        if (layer.kind == "bell" && !layer.values.count("freq"))
            line.fail("a bell needs freq=");
    }
    if (rhythmic && !recipe.settings.count("tempo"))
        line.fail("drums and voices need tempo=");
    if (pitched && !recipe.settings.count("key"))
        line.fail("pitched voices need key=");
    for (const auto& [key, value] : recipe.settings)
        if (key == "seed" || key == "tempo")
            real(line, recipe.settings, key, 0);
    if (auto it = recipe.settings.find("key"); it != recipe.settings.end())
        noteNumber(line, it->second);
    if (auto it = recipe.settings.find("chords"); it != recipe.settings.end())
        chordList(line, it->second);
    if (auto it = recipe.settings.find("scale");
        it != recipe.settings.end() && it->second != "major" && it->second != "minor")
        line.fail("scale=" + it->second + ": expected major or minor");
    if (rhythmic && recipe.looped) {
        // Bars are seconds * tempo / 240, at four beats a bar: 8 s at 120 gives 4 bars and passes,
        // while 5 s at 120 gives 2.5 and fails.
        const double bars = recipe.seconds * real(line, recipe.settings, "tempo", 120) / 240.0;
        if (bars < 1 || std::abs(bars - std::floor(bars + 0.5)) > 1e-9)
            line.fail("at this tempo " + std::to_string(recipe.seconds) +
                      " s is not a whole number of 4/4 bars, so the beat would not loop");
    }
}

namespace {

// The recipe's music settings: tempo, bars, key, scale and progression.
Music musicOf(const SoundRecipe& recipe) {
    const Line& line = recipe.line;
    Music m;
    const double tempo = real(line, recipe.settings, "tempo", 120);
    m.beat = 60.0 / tempo;
    m.bar = 4 * m.beat;
    // Bars round up, so a sound that is not a whole number of bars gets a partial last bar; the
    // 1e-9 stops an exact fit such as 8 s of 2 s bars from gaining a fifth bar.
    m.bars = static_cast<int>(std::ceil(recipe.seconds / m.bar - 1e-9));
    if (auto it = recipe.settings.find("key"); it != recipe.settings.end())
        m.keyNote = noteNumber(line, it->second);
    const bool minor = recipe.settings.count("scale") && recipe.settings.at("scale") == "minor";
    // Semitones of the natural minor and the major scale.
    m.intervals = minor ? std::vector<int>{0, 2, 3, 5, 7, 8, 10} : std::vector<int>{0, 2, 4, 5, 7, 9, 11};
    if (auto it = recipe.settings.find("chords"); it != recipe.settings.end())
        m.chords = chordList(line, it->second);
    return m;
}

} // namespace

ChordScore chordScore(const SoundRecipe& recipe) {
    const Music m = musicOf(recipe);
    ChordScore score;
    score.tempo = 60.0 / m.beat;
    for (int degree : m.chords)
        score.chords.push_back(
            {m.degreeNote(degree, 1), m.degreeNote(degree + 2, 1), m.degreeNote(degree + 4, 1)});
    return score;
}

std::vector<std::int16_t> synthesize(const SoundRecipe& recipe, double peak) {
    const Line& line = recipe.line;
    Canvas canvas{std::vector<double>(static_cast<std::size_t>(sampleAt(recipe.seconds))), recipe.looped};
    Music m = musicOf(recipe);

    for (std::size_t i = 0; i < recipe.layers.size(); ++i) {
        const SynthLayer& layer = recipe.layers[i];
        // Each layer's stream comes from the seed and its index, so it does not depend on how many
        // draws earlier layers made; moving a layer to another index changes its stream.
        Random random(recipe.seed * 0x9E3779B97F4A7C15ull + i + 1);
        if (specOf(layer.kind)->rhythmic || layer.kind == "crowd")
            voice(canvas, random, line, layer, m);
        else
            effectLayer(canvas, random, line, layer);
    }

    double loudest = 0;
    for (double s : canvas.samples)
        loudest = std::max(loudest, std::abs(s));
    if (loudest == 0)
        line.fail("the recipe makes no sound");
    // An effect ends on silence whatever its layers do.
    if (!recipe.looped) {
        // The last 5 ms of an effect are scaled by i / fade counted from the end, so the final
        // sample becomes 0.
        const std::int64_t fade = std::min<std::int64_t>(canvas.size(), sampleAt(0.005));
        for (std::int64_t i = 0; i < fade; ++i)
            canvas.samples[static_cast<std::size_t>(canvas.size() - 1 - i)] *= static_cast<double>(i) / fade;
    }
    // loudest is measured before the fade, so the loudest sample maps to peak * 32767; each sample
    // is then rounded to the nearest integer.
    const double scale = peak * 32767.0 / loudest;
    std::vector<std::int16_t> out(canvas.samples.size());
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::floor(canvas.samples[i] * scale + 0.5));
    return out;
}

} // namespace bundle
