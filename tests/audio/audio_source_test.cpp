/*
 * Tests how an audio source component passes its clip, volume, mute and loop settings to the
 * shared audio system, using the null backend. The fixture puts one source on a fresh object and
 * runs a frame before each test. Harness steps move time forward, which decides when a clip has
 * ended. Results are read from the source itself and from the system's list of played sounds,
 * cleared around each test because it is shared.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/testing/harness.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;
using engine::GameObject;

// Builds a WAV by hand. At 8 samples per millisecond, 500 ms gives n = 4000, which is also the
// size of the data in bytes.
std::shared_ptr<AudioClip> SilentClip(const std::string& name, int milliseconds) {
    // 8 kHz mono 8-bit: one byte per sample.
    const uint32_t n = static_cast<uint32_t>(milliseconds * 8);
    // The pair 0x40, 0x1f is 8000 in little-endian order. It appears twice because at one byte per
    // sample the sample rate equals the byte rate.
    std::vector<unsigned char> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                    16, 0, 0, 0, 1, 0, 1, 0, 0x40, 0x1f, 0, 0, 0x40, 0x1f, 0, 0,
                                    1, 0, 8, 0, 'd', 'a', 't', 'a'};
    // Appends the data size, low byte first: 4000 becomes A0 0F 00 00.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(n >> (8 * i)));
    // Unsigned 8-bit samples are centred on 128, so 128 is silence and 0 would be full negative
    // swing.
    b.resize(b.size() + n, 128);
    return AudioClip::FromBytes(name, b);
}

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioSystem::Init(engine::AudioBackend::Null);
        AudioSystem::ClearPlayed();
        object = GameObject::Create("Sounds");
        source = object->AddComponent<AudioSource>();
        h.StepFrames(1);
    }
    void TearDown() override { AudioSystem::ClearPlayed(); }
    engine::testing::Harness h;
    // Plain pointers that the fixture does not own. Neither may be used once a test has destroyed
    // the object.
    GameObject* object = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlaysItsClipForItsLength) {
    source->clip = SilentClip("start", 500);
    ASSERT_TRUE(source->clip);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // The two steps bracket the 0.5 s clip: still playing at 0.3 s, over at 0.6 s.
    h.Step(0.3f);
    EXPECT_TRUE(source->isPlaying());
    h.Step(0.3f);
    EXPECT_FALSE(source->isPlaying());

    source->loop = true;
    source->Play();
    // Two seconds is four clip lengths, so only looping can keep it playing.
    h.Step(2.f);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    // Each Play adds one record and Stop adds none, so index 1 is the looped call.
    ASSERT_EQ(AudioSystem::Played().size(), 2u);
    EXPECT_TRUE(AudioSystem::Played()[1].loop);
}

TEST_F(AudioSourceTest, MutedSourcePlaysSilentlyAndVolumeScalesOneShots) {
    auto blup = SilentClip("blup", 100);
    source->SetVolume(0.5f);
    source->PlayOneShot(blup, 0.8f);
    source->SetMute(true);
    source->PlayOneShot(blup);
    source->PlayOneShot(nullptr);

    const auto& played = AudioSystem::Played();
    // The null clip leaves no record, while the muted one does. The first volume is the source's
    // 0.5 times the call's 0.8, or 0.4.
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].clip, "blup");
    EXPECT_FLOAT_EQ(played[0].volume, 0.4f);
    EXPECT_FALSE(played[0].muted);
    EXPECT_TRUE(played[1].muted);
}

TEST_F(AudioSourceTest, DeactivatingOrDestroyingStopsTheVoice) {
    source->clip = SilentClip("music", 100);
    source->loop = true;
    source->Play();
    object->SetActive(false);
    EXPECT_FALSE(source->isPlaying());

    EXPECT_EQ(AudioSystem::ActiveVoices(), 0u);

    object->SetActive(true);
    source->Play();
    EXPECT_EQ(AudioSystem::ActiveVoices(), 1u);
    GameObject::Destroy(object);
    // Destruction gets a frame to take effect before the voices are counted.
    h.StepFrames(1);
    EXPECT_EQ(AudioSystem::ActiveVoices(), 0u);  // a looping voice does not outlive its object
}

}  // namespace
