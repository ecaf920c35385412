// The headless harness steps its fixed clock as fast as frames go, but not past
// the wall clock while work that takes real time is under way: a wait with a
// time-out must not run out while a file is still being written.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/storage/file_writer.h"
#include "engine/testing/harness.h"
#include "support/temp_dir.h"

namespace {

TEST(HarnessClock, AWaitDoesNotRunOutWhileAFileIsStillBeingWritten) {
    TempDir dir;
    engine::testing::Harness h;
    const std::string file = dir / "slow.txt";
    engine::FileWriter::WriteAtomicLater(file, engine::FileWriter::Maker([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return std::string("written");
    }));
    // A second of stepped time is sixty frames, a few milliseconds of racing.
    EXPECT_TRUE(h.StepUntil([&] { return std::filesystem::exists(file); }, 1.f));
    (void)engine::FileWriter::Flush();
}

}  // namespace
