#pragma once
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

// A sound file (WAV or OGG) kept as its encoded bytes. The mixer's sample chunk is
// made the first time the SDL_mixer backend plays the clip, so clips can be loaded
// (and tested) without an audio device.
class AudioClip {
public:
    enum class Format { Wav, Ogg };

    // nullptr when the bytes are neither a readable WAV nor an OGG Vorbis stream.
    static std::shared_ptr<AudioClip> FromBytes(std::string name, std::vector<unsigned char> bytes);

    AudioClip(std::string name, Format format, float length, std::vector<unsigned char> bytes);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    Format format() const { return format_; }
    float length() const { return length_; }  // seconds
    const std::vector<unsigned char>& bytes() const { return bytes_; }

    // For the mixer backend: the decoded chunk (nullptr when the device is closed or
    // the data cannot be decoded), and its release before the device closes.
    Mix_Chunk* Chunk();
    void ReleaseChunk();

private:
    std::string name_;
    Format format_;
    float length_;
    std::vector<unsigned char> bytes_;
    Mix_Chunk* chunk_ = nullptr;
    bool chunkFailed_ = false;
};

}  // namespace engine
