#pragma once
// A sound held in memory: mono float PCM. The game ships no sound files; its
// clips are synthesised at start-up from a few waveforms and noise envelopes.
#include <memory>
#include <string>
#include <vector>

namespace k9 {

enum class ClipKind { Tick, Click, Bark, Shot, Blast, Music };

class AudioClip {
public:
    static constexpr int kDefaultSampleRate = 22050;

    AudioClip(std::string name, std::vector<float> samples, int sampleRate = kDefaultSampleRate);

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const { return samples_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return 1; }
    int sampleCount() const { return int(samples_.size()); }
    // Seconds.
    float length() const { return sampleRate_ > 0 ? float(samples_.size()) / float(sampleRate_) : 0.0f; }

    // Same kind, same samples: the clips are generated from fixed seeds.
    static std::shared_ptr<AudioClip> Synthesize(ClipKind kind, int sampleRate = kDefaultSampleRate);
    // "tick", "click", "bark", "shot", "blast", "music".
    static const char* KindName(ClipKind kind);

private:
    std::string name_;
    std::vector<float> samples_;
    int sampleRate_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace k9
