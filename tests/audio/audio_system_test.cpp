/*
 * Tests the audio system's static interface: clip decoding, one-shots, looping voices, the single
 * music stream, the mixer backend and clips loaded as resources. Clips are WAV data built in
 * memory. The fixture installs a clock that reads its own field, so a test ends a sound by adding
 * seconds to that field instead of waiting. What was played is checked through the system's shared
 * record, which setup clears, and teardown shuts the system down and removes the clock.
 */
#include "engine/audio/audio_system.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/assets/resources.h"

namespace {

using engine::AudioBackend;
using engine::AudioClip;
using engine::AudioSystem;
using engine::PlayedSound;

// A mono 16-bit PCM WAV of the given length (a quiet square wave).
std::vector<unsigned char> MakeWav(double seconds, int rate = 8000) {
    // Half a second at 8000 Hz gives 4000 samples, or 8000 data bytes at two bytes each.
    const uint32_t samples = static_cast<uint32_t>(seconds * rate);
    const uint32_t dataBytes = samples * 2;
    std::vector<unsigned char> b;
    // WAV numbers are little-endian, so both writers emit the low byte first whatever the host's
    // byte order.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        b.push_back(static_cast<unsigned char>(v));
        b.push_back(static_cast<unsigned char>(v >> 8));
    };
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size leaves out its own first 8 bytes. The 36 is 4 for WAVE, 24 for the fmt chunk
    // and 8 for the data chunk's header.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * 2);
    // Bytes per sample frame, then bits per sample: one 16-bit channel takes 2 bytes.
    u16(2);
    u16(16);
    tag("data");
    u32(dataBytes);
    // The sign flips every 20 samples, so a full wave takes 40, which is 200 Hz at 8000. The cast
    // stores -2000 as 63536, its two's complement form.
    for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i / 20) % 2 ? 2000 : -2000));
    return b;
}

std::shared_ptr<AudioClip> Clip(const std::string& name, double seconds) {
    auto clip = AudioClip::FromBytes(name, MakeWav(seconds));
    EXPECT_TRUE(clip);
    return clip;
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioSystem::Init(AudioBackend::Null);
        AudioSystem::ClearPlayed();
        // The clock captures this fixture and reads now on each call, so changing the field moves
        // the system's time.
        AudioSystem::SetClock([this] { return now; });
    }
    void TearDown() override {
        AudioSystem::Shutdown();
        // The installed clock points into this fixture, so it must be gone before the fixture is
        // destroyed.
        AudioSystem::SetClock(nullptr);
    }
    // The non-zero start shows in the records: a first sound stamped 10.0 took its time from this
    // clock.
    double now = 10.0;
};

TEST(AudioClipTest, ReadsWavAndRejectsOtherBytes) {
    auto clip = AudioClip::FromBytes("coins", MakeWav(0.5));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->format(), AudioClip::Format::Wav);
    EXPECT_NEAR(clip->length(), 0.5f, 1e-3);

    auto truncated = MakeWav(0.5);
    // The full header is 44 bytes. Cutting at 40 keeps the data tag but loses the size that
    // follows it.
    truncated.resize(40);  // header cut inside the data chunk header
    // Several of these begin with a valid signature, so recognising the first bytes is not enough
    // to accept a clip.
    const std::vector<std::pair<std::string, std::vector<unsigned char>>> bad = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"ogg magic only", {'O', 'g', 'g', 'S', 0, 2, 0, 0}},
        {"riff without wave", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}},
        {"wav cut short", truncated},
    };
    for (const auto& [label, bytes] : bad) {
        SCOPED_TRACE(label);
        EXPECT_EQ(AudioClip::FromBytes(label, bytes), nullptr);
    }
}

TEST_F(AudioTest, NullBackendRecordsWhatWasPlayed) {
    auto coins = Clip("coins", 0.4);
    auto trill = Clip("trill", 0.8);
    AudioSystem::PlayOneShot(coins);
    // Moving the clock between calls shows that each record keeps the time of its own call.
    now = 11.5;
    AudioSystem::PlayOneShot(trill, 0.8f);
    AudioSystem::PlayOneShot(coins, 3.f);  // clamped
    AudioSystem::PlayOneShot(nullptr);     // ignored

    const auto& played = AudioSystem::Played();
    // Four calls leave three records, because the null clip adds none. The requested volume of 3
    // is recorded as 1.
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].clip, "coins");
    EXPECT_FLOAT_EQ(played[0].volume, 1.f);
    EXPECT_DOUBLE_EQ(played[0].time, 10.0);
    EXPECT_EQ(played[1].clip, "trill");
    EXPECT_FLOAT_EQ(played[1].volume, 0.8f);
    EXPECT_DOUBLE_EQ(played[1].time, 11.5);
    EXPECT_FLOAT_EQ(played[2].volume, 1.f);
    EXPECT_EQ(played[2].kind, PlayedSound::Kind::OneShot);
}

TEST_F(AudioTest, VoicesPlayForTheClipLengthUnlessLooping) {
    auto once = AudioSystem::Play(Clip("start", 1.0), 0.5f, false);
    auto looped = AudioSystem::Play(Clip("menus", 0.25), 1.f, true, /*muted=*/true);
    // Zero is never a live voice, so it marks a failed Play, and IsPlaying(0) below is false.
    ASSERT_NE(once, 0u);
    EXPECT_TRUE(AudioSystem::IsPlaying(once));
    // The one-second voice is still playing after 0.9 s and has ended after 1.1 s. By then the
    // 0.25 s loop has run through more than four times.
    now += 0.9;
    EXPECT_TRUE(AudioSystem::IsPlaying(once));
    now += 0.2;
    EXPECT_FALSE(AudioSystem::IsPlaying(once));
    EXPECT_TRUE(AudioSystem::IsPlaying(looped));
    EXPECT_TRUE(AudioSystem::Played().back().muted);

    AudioSystem::Stop(looped);
    EXPECT_FALSE(AudioSystem::IsPlaying(looped));
    AudioSystem::Stop(looped);  // twice is harmless
    EXPECT_FALSE(AudioSystem::IsPlaying(0));
}

TEST_F(AudioTest, OneMusicStreamAtATime) {
    auto theme = Clip("theme", 2.0);
    auto other = Clip("other", 2.0);
    // Set before PlayMusic, because the first record is expected to carry this volume.
    AudioSystem::SetMusicVolume(0.3f);
    AudioSystem::PlayMusic(theme, true);
    // Starting a second piece replaces the first with no StopMusic in between.
    AudioSystem::PlayMusic(other, false);
    EXPECT_EQ(AudioSystem::CurrentMusic(), other);
    EXPECT_TRUE(AudioSystem::IsMusicPlaying());
    // 2.5 s is past the 2 s clip, so the music ends without being stopped.
    now += 2.5;
    EXPECT_FALSE(AudioSystem::IsMusicPlaying());  // not looping, ran out

    AudioSystem::PlayMusic(theme, true);
    now += 100;
    EXPECT_TRUE(AudioSystem::IsMusicPlaying());
    AudioSystem::StopMusic();
    EXPECT_FALSE(AudioSystem::IsMusicPlaying());
    EXPECT_EQ(AudioSystem::CurrentMusic(), nullptr);

    const auto& played = AudioSystem::Played();
    // One record for each PlayMusic call. Replacing a piece, running out and StopMusic add none.
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].kind, PlayedSound::Kind::Music);
    EXPECT_FLOAT_EQ(played[0].volume, 0.3f);
    EXPECT_TRUE(played[0].loop);
    EXPECT_FALSE(played[1].loop);
}

TEST_F(AudioTest, MixerBackendPlaysOnTheDummyDriver) {
    // The final 0 keeps a driver already set in the environment. It has to be set before Init,
    // since SDL reads it when audio starts.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Setup has already started the null backend, so this also checks that a second Init can
    // switch backends.
    ASSERT_TRUE(AudioSystem::Init(AudioBackend::Mixer).ok());
    EXPECT_EQ(AudioSystem::Backend(), AudioBackend::Mixer);
    auto clip = Clip("finish", 3.0);
    AudioSystem::PlayOneShot(clip, 0.5f);
    auto voice = AudioSystem::Play(clip, 1.f, true);
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(AudioSystem::IsPlaying(voice));
    AudioSystem::Stop(voice);
    EXPECT_FALSE(AudioSystem::IsPlaying(voice));
    AudioSystem::PlayMusic(clip, true);
    EXPECT_TRUE(AudioSystem::IsMusicPlaying());
    // The three are the one-shot, the looping voice and the music.
    EXPECT_EQ(AudioSystem::Played().size(), 3u);  // recorded on this backend too

    // Closing the device with clips still alive frees their chunks first.
    AudioSystem::Shutdown();
    // Shutdown falls back to the null backend, so the call below has a backend to go to.
    EXPECT_EQ(AudioSystem::Backend(), AudioBackend::Null);
    AudioSystem::PlayOneShot(clip);  // and the clip is usable again afterwards
}

TEST_F(AudioTest, ClipsLoadFromTheResourceStore) {
    std::string pattern = (std::filesystem::temp_directory_path() / "geoquiz-audio-XXXXXX").string();
    const std::filesystem::path root = mkdtemp(pattern.data());
    std::filesystem::create_directories(root / "sounds");
    auto wav = MakeWav(0.2);
    // Written with an explicit length because the data contains zero bytes. The temporary stream
    // closes at the end of the statement, so the file is complete before it is loaded.
    std::ofstream(root / "sounds/blup.wav", std::ios::binary).write(reinterpret_cast<const char*>(wav.data()),
                                                                  static_cast<std::streamsize>(wav.size()));
    // Has the Ogg signature but no audio behind it, so the file is found and then fails to decode.
    std::ofstream(root / "sounds/broken.ogg", std::ios::binary) << "OggS not really";
    engine::Resources::SetRoots({root.string()});

    auto blup = engine::Resources::Load<AudioClip>("sounds/blup");
    ASSERT_TRUE(blup);
    EXPECT_EQ(blup->name(), "blup");
    EXPECT_EQ(engine::Resources::Load<AudioClip>("sounds/broken"), nullptr);

    // The roots are shared by the whole process, so they are reset before the folder they point to
    // is deleted.
    engine::Resources::ResetRoots();
    std::filesystem::remove_all(root);
}

}  // namespace
