#pragma once
// A sound held in memory: mono float PCM synthesised in code, or a file the
// platform decoded once into the sound device's own format (opaque here). The
// synthesised clips are what plays when there is no device or no file.
#include <memory>
#include <string>
#include <vector>

namespace k9 {

// Hum is a soft one-second loop (engines, pedalling); Chime two bell notes.
enum class ClipKind { Tick, Click, Bark, Shot, Blast, Music, Hum, Chime };
inline constexpr int kClipKindCount = 8;

class AudioClip {
public:
    static constexpr int kDefaultSampleRate = 22050;

    AudioClip(std::string name, std::vector<float> samples, int sampleRate = kDefaultSampleRate);
    // A decoded file: the platform's data and its length in seconds.
    AudioClip(std::string name, std::shared_ptr<const void> decoded, double seconds);

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const { return samples_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return 1; }
    int sampleCount() const { return int(samples_.size()); }
    // Seconds.
    float length() const {
        if (decoded_) return float(seconds_);
        return sampleRate_ > 0 ? float(samples_.size()) / float(sampleRate_) : 0.0f;
    }
    // Set for a decoded file (then samples() is empty).
    const std::shared_ptr<const void>& decoded() const { return decoded_; }

    // Same kind, same samples: the clips are generated from fixed seeds.
    static std::shared_ptr<AudioClip> Synthesize(ClipKind kind, int sampleRate = kDefaultSampleRate);
    // The same samples under another name (a fallback standing in for a file).
    static std::shared_ptr<AudioClip> Synthesize(ClipKind kind, std::string name);
    // "tick", "click", "bark", "shot", "blast", "music", "hum", "chime".
    static const char* KindName(ClipKind kind);

private:
    std::string name_;
    std::vector<float> samples_;
    int sampleRate_;
    std::shared_ptr<const void> decoded_;
    double seconds_ = 0;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace k9
