#include "engine/assets/resources.h"
#include "core/game_settings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "asset_fixtures.h"
#include "engine/assets/text_asset.h"
#include "engine/core/frame_hooks.h"
#include "engine/core/log.h"

namespace {

using engine::FrameHooks;
using engine::Resources;
using engine::TextAsset;

// A type of this test's own, to watch decoding.
struct Counted {
    std::string text;
};
std::atomic<int> decodes{0};
std::thread::id decodeThread;

void RegisterCounted(engine::DecodeThread where) {
    Resources::RegisterType<Counted>(
        {"cnt"},
        [](const std::vector<unsigned char>& bytes, const std::string&) -> std::shared_ptr<Counted> {
            ++decodes;
            decodeThread = std::this_thread::get_id();
            std::string text(bytes.begin(), bytes.end());
            if (text == "throw") throw std::runtime_error("bad counted file");
            if (text == "null") return nullptr;
            return std::make_shared<Counted>(Counted{text});
        },
        where);
}

// Runs frames until op is done; returns how many frames it took (0 = never).
template <class Op>
int FramesUntilDone(const Op& op, int limit = 2000) {
    for (int frame = 1; frame <= limit; ++frame) {
        FrameHooks::RunAll();
        if (op.IsDone()) return frame;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 0;
}

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        decodes = 0;
        RegisterCounted(engine::DecodeThread::MainThread);
    }
    StoreRoots roots;
};

TEST_F(ResourcesTest, LoadsTextFromTheFirstRootThatHasIt) {
    roots.first.Write("details/settings/Loading.json", "{\"a\": 1}");
    roots.second.Write("details/settings/Loading.json", "shadowed");
    roots.second.Write("lists/europe.txt", "\xEF\xBB\xBFspain\nfrance");

    auto settings = Resources::Load<TextAsset>("details/settings/Loading");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->text(), "{\"a\": 1}");
    EXPECT_EQ(settings->name(), "Loading");

    auto list = Resources::Load<TextAsset>("lists/europe");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->text(), "spain\nfrance");  // byte-order mark dropped from the text
    EXPECT_EQ(list->bytes().size(), 15u);      // but kept in the bytes

    EXPECT_EQ(Resources::ResolvePath("lists/europe", {"csv", "txt"}), roots.second / "lists/europe.txt");
    EXPECT_EQ(Resources::ResolvePath("lists/europe", {"csv"}), std::nullopt);
}

TEST_F(ResourcesTest, MissingOrUndecodableAssetsAreNull) {
    roots.first.Write("bad/throws.cnt", "throw");
    roots.first.Write("bad/empty.cnt", "null");
    roots.first.Write("text/only.txt", "x");
    engine::LogCapture log;

    EXPECT_EQ(Resources::Load<TextAsset>("no/such/asset"), nullptr);
    EXPECT_EQ(Resources::Load<Counted>("text/only"), nullptr);  // exists, but not as this type
    EXPECT_EQ(Resources::Load<Counted>("bad/throws"), nullptr);
    EXPECT_TRUE(log.Contains("bad counted file"));
    EXPECT_EQ(Resources::Load<Counted>("bad/empty"), nullptr);
    struct Unregistered {};
    EXPECT_EQ(Resources::Load<Unregistered>("text/only"), nullptr);
    EXPECT_TRUE(log.Contains("no asset type registered"));
}

TEST_F(ResourcesTest, RefusesPathsThatLeaveTheRoots) {
    // A real file right beside the root, so a path that escaped would find something.
    roots.first.Write("../outside.txt", "secret");
    roots.first.Write("inside.txt", "fine");
    const std::string absolute = roots.first / "inside";
    const std::vector<std::string> refused = {
        "../outside", "a/../../outside", "./inside", absolute, "a\\..\\outside", "", "a//inside", "inside/",
    };
    for (const auto& path : refused) {
        SCOPED_TRACE(path);
        engine::LogCapture log;
        EXPECT_FALSE(Resources::IsSafePath(path));
        EXPECT_EQ(Resources::Load<TextAsset>(path), nullptr);
        EXPECT_EQ(Resources::ResolvePath(path, {"txt"}), std::nullopt);
        auto op = Resources::LoadAsync<TextAsset>(path);
        ASSERT_GT(FramesUntilDone(op), 0);
        EXPECT_EQ(op.Result(), nullptr);
        EXPECT_TRUE(log.Contains("refused asset path"));
    }
    EXPECT_TRUE(Resources::IsSafePath("flags/flag_spain"));
}

TEST_F(ResourcesTest, CacheHandsOutOneObjectWhileItIsHeld) {
    roots.first.Write("c/one.cnt", "first");
    auto a = Resources::Load<Counted>("c/one");
    auto b = Resources::Load<Counted>("c/one");
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(decodes, 1);

    // Once nobody holds it, the next load reads the file anew.
    std::weak_ptr<Counted> weak = a;
    a.reset();
    b.reset();
    EXPECT_TRUE(weak.expired());
    roots.first.Write("c/one.cnt", "second");
    auto c = Resources::Load<Counted>("c/one");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->text, "second");
    EXPECT_EQ(decodes, 2);
}

TEST_F(ResourcesTest, AsyncLoadCompletesOnlyWhenFramesRun) {
    roots.first.Write("c/async.cnt", "payload");
    auto op = Resources::LoadAsync<Counted>("c/async");
    EXPECT_FALSE(op.IsDone());
    // The worker has read the file; without a frame the operation stays open.
    Resources::WaitForWorkers();
    EXPECT_FALSE(op.IsDone());
    EXPECT_EQ(decodes, 0);  // main-thread types are not decoded on the worker

    ASSERT_GT(FramesUntilDone(op), 0);
    ASSERT_TRUE(op.Result());
    EXPECT_EQ(op.Result()->text, "payload");
    EXPECT_EQ(decodeThread, std::this_thread::get_id());

    // Sync and async loads of one path share the cached object.
    EXPECT_EQ(Resources::Load<Counted>("c/async"), op.Result());
    auto again = Resources::LoadAsync<Counted>("c/async");
    EXPECT_FALSE(again.IsDone());  // even a cached asset arrives on a later frame
    ASSERT_GT(FramesUntilDone(again), 0);
    EXPECT_EQ(again.Result(), op.Result());
    EXPECT_EQ(decodes, 1);
    EXPECT_EQ(Resources::PendingAsync(), 0u);
}

TEST_F(ResourcesTest, AsyncLoadsOfManyAssetsAllArrive) {
    RegisterCounted(engine::DecodeThread::AnyThread);
    std::vector<engine::AsyncOp<std::shared_ptr<Counted>>> ops;
    for (int i = 0; i < 40; ++i) {
        if (i % 4 != 3) roots.first.Write("many/" + std::to_string(i) + ".cnt", std::to_string(i));
        ops.push_back(Resources::LoadAsync<Counted>("many/" + std::to_string(i)));
    }
    // A harness that clears the frame hooks mid-load: the next load brings the hook back.
    FrameHooks::Clear();
    ops.push_back(Resources::LoadAsync<Counted>("many/0"));
    for (size_t i = 0; i < ops.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_GT(FramesUntilDone(ops[i]), 0);
        const int n = static_cast<int>(i % 40);
        if (n % 4 == 3) {
            EXPECT_EQ(ops[i].Result(), nullptr);
        } else {
            ASSERT_TRUE(ops[i].Result());
            EXPECT_EQ(ops[i].Result()->text, std::to_string(n));
        }
    }
    EXPECT_EQ(ops.back().Result(), ops.front().Result());
}

TEST_F(ResourcesTest, MainThreadDecodingIsSpreadOverFrames) {
    struct Slow {};
    Resources::RegisterType<Slow>({"slow"}, [](const std::vector<unsigned char>&, const std::string&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return std::make_shared<Slow>();
    });
    std::vector<engine::AsyncOp<std::shared_ptr<Slow>>> ops;
    for (int i = 0; i < 20; ++i) {
        roots.first.Write("slow/" + std::to_string(i) + ".slow", "x");
        ops.push_back(Resources::LoadAsync<Slow>("slow/" + std::to_string(i)));
    }
    Resources::WaitForWorkers();  // every file read, none decoded yet
    FrameHooks::RunAll();
    // 20 decodes of 2 ms do not fit one frame's share: some wait for later frames.
    const auto done = std::count_if(ops.begin(), ops.end(), [](const auto& op) { return op.IsDone(); });
    EXPECT_GE(done, 1);
    EXPECT_LT(done, 20);
    for (auto& op : ops) {
        ASSERT_GT(FramesUntilDone(op), 0);
        EXPECT_TRUE(op.Result());
    }
}

}  // namespace
