/*
 * Turns raw WAV or OGG bytes into a clip with a known length, and builds the mixer's decoded chunk
 * from those bytes on demand. FromBytes tries the WAV parser and then the Vorbis one, and the
 * first to give a non-negative length decides the format. Neither parser needs an open audio
 * device. Chunk decodes once and keeps the result, or the failure, until ReleaseChunk clears both.
 */
#include "engine/audio/audio_clip.h"

#include <SDL2/SDL_mixer.h>

#include <cstring>

#include "engine/core/log.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine {
namespace {

// Reads little-endian: 44 AC 00 00 gives 44100. The top byte is widened to unsigned first, as
// shifting a byte of 0x80 or more by 24 would overflow int.
uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Length in seconds of a RIFF/WAVE file, or a negative value when it is not one.
float WavLength(const std::vector<unsigned char>& b) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        return -1.f;
    }
    uint32_t byteRate = 0;
    bool haveFmt = false;
    size_t pos = 12;
    while (pos + 8 <= b.size()) {
        const unsigned char* chunk = b.data() + pos;
        const uint32_t size = U32(chunk + 4);
        const size_t body = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || body + 16 > b.size()) return -1.f;
            byteRate = U32(b.data() + body + 8);
            haveFmt = U16(b.data() + body + 2) > 0;  // channels
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFmt || byteRate == 0) return -1.f;
            // A writer that never patched the size (streamed WAV) leaves 0 or ~0: use what is there.
            const size_t available = b.size() - body;
            const size_t bytes = size > available ? available : size;
            return static_cast<float>(static_cast<double>(bytes) / byteRate);
        }
        // Chunk bodies are padded to an even length: a size of 5 moves on by 8 + 5 + 1 bytes from
        // the chunk's start.
        pos = body + size + (size & 1u);
    }
    return -1.f;
}

float OggLength(const std::vector<unsigned char>& b) {
    if (b.size() < 4 || std::memcmp(b.data(), "OggS", 4) != 0) return -1.f;
    int error = 0;
    stb_vorbis* v = stb_vorbis_open_memory(b.data(), static_cast<int>(b.size()), &error, nullptr);
    if (!v) return -1.f;
    const float length = stb_vorbis_stream_length_in_seconds(v);
    stb_vorbis_close(v);
    return length;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string name, std::vector<unsigned char> bytes) {
    if (float len = WavLength(bytes); len >= 0.f) {
        return std::make_shared<AudioClip>(std::move(name), Format::Wav, len, std::move(bytes));
    }
    if (float len = OggLength(bytes); len >= 0.f) {
        return std::make_shared<AudioClip>(std::move(name), Format::Ogg, len, std::move(bytes));
    }
    return nullptr;
}

AudioClip::AudioClip(std::string name, Format format, float length, std::vector<unsigned char> bytes)
    : name_(std::move(name)), format_(format), length_(length), bytes_(std::move(bytes)) {}

AudioClip::~AudioClip() { ReleaseChunk(); }

Mix_Chunk* AudioClip::Chunk() {
    // A failed decode is remembered too, so a bad clip logs one warning instead of one per play.
    if (chunk_ || chunkFailed_) return chunk_;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
    chunk_ = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk_) {
        chunkFailed_ = true;
        Log::Warning("Audio: cannot decode clip " + name_ + ": " + Mix_GetError());
    }
    return chunk_;
}

void AudioClip::ReleaseChunk() {
    if (chunk_) {
        Mix_FreeChunk(chunk_);  // halts any channel still playing it
        chunk_ = nullptr;
    }
    // Lets a clip that failed earlier be tried again, for example after the device is reopened.
    chunkFailed_ = false;
}

}  // namespace engine
