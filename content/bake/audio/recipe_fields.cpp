/*
 * Reads and checks the YAML fields that sounds and instruments share. Load parses the text,
 * ExpectMap refuses misspelt keys, and Number, Integer, Pitch and Text fetch single values;
 * ReadVoice builds a whole voice from them. Every fault ends in a RecipeError, so reading stops at
 * the first one. An absent optional field gives its fallback, while a key with an empty value
 * counts as present and fails.
 */
#include "content/bake/audio/recipe_fields.h"

#include "content/bake/audio/recipe_error.h"
#include "platform/kit/log.h"

#include <cmath>

namespace bake {

namespace {

// Limits each envelope time, start and length by itself, not their sum: a layer with a start of 10
// and a length of 10 passes.
constexpr double LongestSeconds = 10;

// Gives none instead of failing, so that Pitch can go on to try the text as a note name.
std::optional<double> ScalarNumber(const YAML::Node& node) {
    if (!node.IsScalar()) return std::nullopt;
    double value = 0;
    // YAML can spell infinity and not-a-number as doubles; they are refused here because a NaN
    // would slip through the range comparisons in Number.
    if (!YAML::convert<double>::decode(node, value) || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string Listed(std::initializer_list<std::string_view> names) {
    std::string text;
    for (const std::string_view name : names) text += (text.empty() ? "" : ", ") + std::string(name);
    return text;
}

Wave ReadWave(const RecipeFields& fields, const YAML::Node& node) {
    const std::string name = fields.Text(node, "wave");
    if (name == "sine") return Wave::Sine;
    if (name == "square") return Wave::Square;
    if (name == "saw") return Wave::Saw;
    if (name == "triangle") return Wave::Triangle;
    if (name == "noise") return Wave::Noise;
    fields.Fail(node, kit::Format("unknown wave '{0}'; expected sine, square, saw, triangle or noise", name));
}

} // namespace

// Takes a capital letter, an optional '#' or 'b', and one octave digit from 0 to 8. For "Bb2", B
// is 11, the flat makes it 10, and (2 + 1) * 12 + 10 = 46, which is 23 semitones below A4 (69) and
// so about 116.5 Hz.
std::optional<double> NotePitch(std::string_view name) {
    static constexpr int semitones[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G above C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
    int semitone = semitones[name[0] - 'A'];
    std::size_t at = 1;
    // A flat on C gives -1, which falls into the octave below: "Cb4" is 59, the same as "B3".
    if (name[at] == '#' || name[at] == 'b') semitone += name[at++] == '#' ? 1 : -1;
    // The length is compared first, so "A#" is refused before name[at] would read past its end.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') return std::nullopt;
    const int midi = (name[at] - '0' + 1) * 12 + semitone;
    return 440.0 * std::exp2((midi - 69) / 12.0);
}

YAML::Node RecipeFields::Load(std::string_view text) const {
    YAML::Node root;
    try {
        root = YAML::Load(std::string(text));
    } catch (const YAML::Exception& error) {
        // yaml-cpp counts lines and columns from 0. An error without a mark has -1 for both, which
        // becomes the 0 that stands for the whole file.
        throw RecipeError(file_, error.mark.line + 1, error.mark.column + 1, error.msg);
    }
    // Empty text loads as a null node, so an empty recipe fails here.
    if (!root.IsMap()) throw RecipeError(file_, 0, 0, "expected a map of fields at the top");
    return root;
}

void RecipeFields::Fail(const YAML::Node& at, const std::string& reason) const {
    const YAML::Mark mark = at.Mark();
    if (mark.is_null()) throw RecipeError(file_, 0, 0, reason);
    throw RecipeError(file_, mark.line + 1, mark.column + 1, reason);
}

// Calling this before reading fields is what makes a misspelt optional key an error; otherwise the
// reader would see it as absent and quietly use the fallback.
void RecipeFields::ExpectMap(const YAML::Node& node, std::string_view what,
                             std::initializer_list<std::string_view> allowed) const {
    if (!node.IsMap()) Fail(node, kit::Format("{0} must be a map", what));
    for (const auto& entry : node) {
        const std::string key = entry.first.Scalar();
        bool known = false;
        for (const std::string_view name : allowed) known = known || name == key;
        if (!known)
            Fail(entry.first, kit::Format("unknown field '{0}' in {1}; expected {2}", key, what, Listed(allowed)));
    }
}

// Both limits are themselves allowed. The fallback is returned unchecked, so a caller may pass one
// that lies outside the range.
double RecipeFields::Number(const YAML::Node& map, const char* key, double fallback, double low, double high) const {
    const YAML::Node node = map[key];
    if (!node) return fallback;
    const std::optional<double> value = ScalarNumber(node);
    if (!value) Fail(node, kit::Format("'{0}' must be a number", key));
    if (*value < low || *value > high)
        Fail(node, kit::Format("'{0}' is {1}, outside {2} to {3}", key, *value, low, high));
    return *value;
}

int RecipeFields::Integer(const YAML::Node& map, const char* key, int fallback, int low, int high) const {
    const double value = Number(map, key, fallback, low, high);
    // Accepts 2.0 and refuses 2.5. The fallback is an int, so only a value that is really in the
    // map can fail here.
    if (value != std::floor(value)) Fail(map[key], kit::Format("'{0}' must be a whole number", key));
    return static_cast<int>(value);
}

double RecipeFields::Pitch(const YAML::Node& map, const char* key, double fallback, double low, double high) const {
    const YAML::Node node = map[key];
    // Text that reads as a number is taken as Hz; other text must be a note name, so "A4" gives
    // 440. Lists and maps fall through to Number, which reports them.
    if (node && node.IsScalar() && !ScalarNumber(node)) {
        const std::optional<double> pitch = NotePitch(node.Scalar());
        if (!pitch) Fail(node, kit::Format("'{0}' must be a number of Hz or a note name such as A4", key));
        if (*pitch < low || *pitch > high)
            Fail(node, kit::Format("'{0}' is {1} Hz, outside {2} to {3}", key, *pitch, low, high));
        return *pitch;
    }
    return Number(map, key, fallback, low, high);
}

std::string RecipeFields::Text(const YAML::Node& node, std::string_view what) const {
    // An absent node has no mark, so Fail cannot be used for it. Callers that want a place in the
    // message check for the key first, as ReadVoice does for 'wave'.
    if (!node) throw RecipeError(file_, 0, 0, kit::Format("'{0}' is missing", what));
    if (!node.IsScalar()) Fail(node, kit::Format("'{0}' must be a word", what));
    return node.Scalar();
}

Envelope RecipeFields::ReadEnvelope(const YAML::Node& node) const {
    ExpectMap(node, "envelope", {"attack", "decay", "sustain", "release"});
    Envelope envelope;
    // Each field's own default is passed as its fallback, so what the recipe omits keeps the value
    // that Envelope starts with.
    envelope.attack = Number(node, "attack", envelope.attack, 0, LongestSeconds);
    envelope.decay = Number(node, "decay", envelope.decay, 0, LongestSeconds);
    envelope.sustain = Number(node, "sustain", envelope.sustain, 0, 1);
    envelope.release = Number(node, "release", envelope.release, 0, LongestSeconds);
    return envelope;
}

Filter RecipeFields::ReadFilter(const YAML::Node& node) const {
    ExpectMap(node, "filter", {"type", "cutoff", "to", "q"});
    Filter filter;
    if (!node["type"]) Fail(node, "filter needs a 'type': lowpass, highpass or bandpass");
    const std::string type = Text(node["type"], "type");
    if (type == "lowpass") {
        filter.kind = FilterKind::LowPass;
    } else if (type == "highpass") {
        filter.kind = FilterKind::HighPass;
    } else if (type == "bandpass") {
        filter.kind = FilterKind::BandPass;
    } else {
        Fail(node["type"], kit::Format("unknown filter type '{0}'; expected lowpass, highpass or bandpass", type));
    }
    filter.cutoff = Pitch(node, "cutoff", filter.cutoff, 10, 22050);
    // Set only when the key is there, so the fallback of 0 is never used and an absent 'to' leaves
    // the field as it was.
    if (node["to"]) filter.to = Pitch(node, "to", 0, 10, 22050);
    filter.q = Number(node, "q", filter.q, 0.5, 50);
    return filter;
}

// Checks the keys first, then fills a Voice whose defaults stand for the omitted fields.
Voice RecipeFields::ReadVoice(const YAML::Node& node, bool instrument) const {
    if (instrument) {
        // Instruments may not give 'start' or 'length', so the reads of these below return the
        // defaults. 'pan' is allowed but not read here, as it belongs to Instrument and not to
        // Voice.
        ExpectMap(node, "instrument",
                  {"wave", "pitch", "duty", "volume", "seed", "envelope", "sweep", "vibrato", "fm", "filter",
                   "distortion", "echo", "pan"});
    } else {
        ExpectMap(node, "layer",
                  {"wave", "pitch", "duty", "volume", "start", "length", "seed", "envelope", "sweep", "vibrato", "fm",
                   "filter", "distortion", "echo"});
    }
    Voice voice;
    if (!node["wave"]) Fail(node, "a voice needs a 'wave': sine, square, saw, triangle or noise");
    voice.wave = ReadWave(*this, node["wave"]);
    const bool noise = voice.wave == Wave::Noise;
    // Noise may have a pitch of 0, which is also its default and means that it has none; a pitch
    // given for another wave must be 20 to 20000 Hz.
    voice.pitch = Pitch(node, "pitch", noise ? 0 : voice.pitch, noise ? 0 : 20, noise ? SampleRate : 20000);
    voice.duty = Number(node, "duty", voice.duty, 0.05, 0.95);
    voice.volume = Number(node, "volume", voice.volume, 0, 4);
    voice.start = Number(node, "start", voice.start, 0, LongestSeconds);
    voice.length = Number(node, "length", voice.length, 0.001, LongestSeconds);
    // The range starts at 0 and ends at 2^30, so the value fits an int and the cast to unsigned
    // keeps it.
    voice.seed = static_cast<std::uint32_t>(Integer(node, "seed", 1, 0, 1 << 30));
    if (node["envelope"]) voice.envelope = ReadEnvelope(node["envelope"]);
    if (const YAML::Node sweep = node["sweep"]) {
        ExpectMap(sweep, "sweep", {"to", "time"});
        if (!sweep["to"]) Fail(sweep, "sweep needs 'to', the pitch it ends on");
        if (voice.pitch <= 0) Fail(sweep, "white noise has no pitch to sweep from; give the noise a 'pitch'");
        // A sweep may end as low as 1 Hz, below the 20 Hz at which a tone may start.
        voice.sweep = Sweep{Pitch(sweep, "to", 0, 1, noise ? SampleRate : 20000), Number(sweep, "time", 0, 0, 10)};
    }
    if (const YAML::Node vibrato = node["vibrato"]) {
        ExpectMap(vibrato, "vibrato", {"rate", "depth"});
        voice.vibrato = Vibrato{Number(vibrato, "rate", 5, 0.1, 50), Number(vibrato, "depth", 0.2, 0, 12)};
    }
    if (const YAML::Node fm = node["fm"]) {
        ExpectMap(fm, "fm", {"ratio", "depth", "to"});
        voice.fm = Fm{Number(fm, "ratio", 1, 0.01, 32), Number(fm, "depth", 1, 0, 50), std::nullopt};
        // 0 is a valid end depth, so an absent 'to' has to stay nullopt to be told apart from it.
        if (fm["to"]) voice.fm->to = Number(fm, "to", 0, 0, 50);
    }
    if (node["filter"]) voice.filter = ReadFilter(node["filter"]);
    voice.distortion = Number(node, "distortion", 0, 0, 50);
    if (const YAML::Node echo = node["echo"]) {
        ExpectMap(echo, "echo", {"time", "feedback", "mix"});
        // Feedback stops at 0.95, below the 1 at which a feedback echo would no longer die away.
        voice.echo = Echo{Number(echo, "time", 0.1, 0.005, 2), Number(echo, "feedback", 0.4, 0, 0.95),
                          Number(echo, "mix", 0.5, 0, 2)};
    }
    return voice;
}

} // namespace bake
