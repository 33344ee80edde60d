/*
 * Turns WAV data into read-only clips and back. Load maps a resource path to a file, hands its
 * bytes to FromWavBytes and shares the result through a process-wide cache. FromSamples encodes
 * its samples first and then takes the same parser, so both routes yield a clip that holds a
 * complete WAV file. The chunk headers are read here to work out the length, while the sample data
 * itself stays undecoded.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/core/resources.h"

namespace engine {
namespace {

// Little-endian, as WAV stores its numbers. Each byte goes through unsigned char first, because a
// plain char may be signed and 0x80 would then widen to a negative value. The caller makes sure
// that four bytes exist from at.
uint32_t ReadU32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
uint16_t ReadU16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}
void PutU32(std::string& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU16(std::string& b, uint16_t v) {
    b.push_back(static_cast<char>(v & 0xFF));
    b.push_back(static_cast<char>(v >> 8));
}

std::unordered_map<std::string, std::shared_ptr<const AudioClip>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<const AudioClip>> cache;
    return cache;
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::FromWavBytes(std::string name, std::string bytes, std::string* error) {
    auto fail = [&](const char* why) -> std::shared_ptr<const AudioClip> {
        if (error) *error = "audio clip '" + name + "': " + why;
        return nullptr;
    };
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        return fail("not a WAV file");
    }
    int channels = 0, frequency = 0, bits = 0;
    int64_t dataBytes = -1;
    size_t at = 12;
    // Steps over chunks it does not know and stops at the data chunk, so the format chunk has to
    // come first or the clip is rejected after the loop.
    while (at + 8 <= bytes.size()) {
        uint32_t size = ReadU32(bytes, at + 4);
        size_t body = at + 8;
        if (bytes.compare(at, 4, "fmt ") == 0 && size >= 16 && body + 16 <= bytes.size()) {
            if (ReadU16(bytes, body) != 1) return fail("only PCM WAV files are supported");
            channels = ReadU16(bytes, body + 2);
            frequency = static_cast<int>(ReadU32(bytes, body + 4));
            bits = ReadU16(bytes, body + 14);
        } else if (bytes.compare(at, 4, "data") == 0) {
            // A truncated file still plays what it holds.
            dataBytes = static_cast<int64_t>(std::min<size_t>(size, bytes.size() - body));
            break;
        }
        // Chunk bodies are padded to an even length: a size of 5 moves on by 6 bytes.
        at = body + size + (size & 1u);
    }
    if (channels <= 0 || frequency <= 0 || (bits != 8 && bits != 16))
        return fail("missing or unsupported format chunk");
    if (dataBytes < 0) return fail("no data chunk");
    auto clip = std::make_shared<AudioClip>();
    clip->m_name = std::move(name);
    clip->m_frequency = frequency;
    clip->m_channels = channels;
    // Samples per channel, dropping a partial last one: 10 bytes of 16-bit stereo give 10 / (2 *
    // 2) = 2.
    clip->m_samples = dataBytes / (channels * (bits / 8));
    clip->m_wav = std::move(bytes);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view resourcePath, std::string* error) {
    if (error) error->clear();
    std::string key(resourcePath);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::string file = Resources::Root();
    if (!file.empty() && file.back() != '/') file += '/';
    file += key + ".wav";
    std::string bytes;
    if (!Resources::ReadFile(file, bytes)) {
        if (error) *error = "no audio clip at '" + file + "'";
        return nullptr;
    }
    std::string name = key.substr(key.rfind('/') == std::string::npos ? 0 : key.rfind('/') + 1);
    auto clip = FromWavBytes(std::move(name), std::move(bytes), error);
    // A failed load is not cached, so a later call for the same path tries the file again.
    if (clip) cache.emplace(std::move(key), clip);
    return clip;
}

std::string AudioClip::EncodeWav(int frequency, const std::vector<int16_t>& samples) {
    std::string b;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    b.reserve(44 + dataBytes);
    b += "RIFF";
    // The RIFF size leaves out the first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for
    // the data header make 36.
    PutU32(b, 36 + dataBytes);
    b += "WAVEfmt ";
    PutU32(b, 16);
    PutU16(b, 1);  // PCM
    PutU16(b, 1);  // mono
    PutU32(b, static_cast<uint32_t>(frequency));
    PutU32(b, static_cast<uint32_t>(frequency) * 2);
    PutU16(b, 2);
    PutU16(b, 16);
    b += "data";
    PutU32(b, dataBytes);
    for (int16_t s : samples) PutU16(b, static_cast<uint16_t>(s));
    return b;
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, int frequency, std::vector<int16_t> samples) {
    return FromWavBytes(std::move(name), EncodeWav(frequency, samples), nullptr);
}

void AudioClip::ClearCache() { Cache().clear(); }

}  // namespace engine
