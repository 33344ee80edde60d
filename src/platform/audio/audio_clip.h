#pragma once
// A sound loaded from a 16-bit or 8-bit PCM WAV file under the asset root
// ("Audio/Click" is <asset root>/Audio/Click.wav). Its length is known from the
// file alone, so code that waits for a clip behaves the same with or without an
// audio device. Clips are cached for the life of the process.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
public:
    // Null (and error set) when the file is missing or not a PCM WAV.
    static std::shared_ptr<const AudioClip> Load(std::string_view resourcePath, std::string* error = nullptr);
    // A clip made in memory from mono 16-bit samples, for tools and tests.
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, int frequency, std::vector<int16_t> samples);
    // Parses the bytes of a WAV file; null with error set when they are not one.
    static std::shared_ptr<const AudioClip> FromWavBytes(std::string name, std::string bytes, std::string* error);
    // Encodes mono 16-bit samples as a WAV file.
    static std::string EncodeWav(int frequency, const std::vector<int16_t>& samples);
    static void ClearCache();

    const std::string& name() const { return m_name; }
    int frequency() const { return m_frequency; }
    int channels() const { return m_channels; }
    int64_t samples() const { return m_samples; }  // per channel
    float length() const {
        return m_frequency > 0 ? static_cast<float>(m_samples) / static_cast<float>(m_frequency) : 0.0f;
    }
    // The whole file, handed to the mixer when it decodes the clip.
    const std::string& wavBytes() const { return m_wav; }

private:
    std::string m_name;
    std::string m_wav;
    int m_frequency = 0;
    int m_channels = 0;
    int64_t m_samples = 0;
};

}  // namespace engine
