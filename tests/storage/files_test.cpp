/*
 * Tests file reading and writing, the choice of the data folder and the background writer on real
 * files in temporary folders. Atomic writes are made to fail or are killed in forked child
 * processes, so the parent can look at what stayed on disk. The data folder tests change
 * environment variables and a process-wide path, and reset them afterwards. The writer tests queue
 * texts and then read, delete, overwrite or flush. The writer's queue and its failures are shared
 * by the whole process, so those tests end with both dealt with.
 */
#include "engine/storage/files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <atomic>
#include <optional>
#include <random>

#include "engine/core/log.h"
#include "engine/storage/file_writer.h"
#include "support/stalled_writer.h"
#include "support/temp_dir.h"

namespace {

using engine::DataFolder;
using engine::Files;

TEST(Files, TextAndBytesRoundTrip) {
    TempDir dir;
    // The length must be given: the text starts with a zero byte, so a plain C string would come
    // out empty. The line-end bytes would reveal any text-mode conversion.
    const std::string binary("\x00\xff\x01\n\r\x00z", 7);
    const std::string path = dir / "data.bin";
    ASSERT_TRUE(Files::WriteAllText(path, binary));
    EXPECT_TRUE(Files::Exists(path));
    EXPECT_EQ(Files::ReadAllText(path).value(), binary);
    // Compared as unsigned bytes, so 0xff has to come back as 255.
    EXPECT_EQ(Files::ReadAllBytes(path).value(),
              std::vector<unsigned char>(binary.begin(), binary.end()));

    // Rewriting with shorter text truncates.
    ASSERT_TRUE(Files::WriteAllText(path, "ab"));
    EXPECT_EQ(Files::ReadAllText(path).value(), "ab");
    // Empty text is a valid write: it leaves an empty file that reads back without an error.
    ASSERT_TRUE(Files::WriteAtomic(path, ""));
    EXPECT_EQ(Files::ReadAllText(path).value(), "");
}

// Failures come back as values that test false, and the error text must contain the path so that a
// message alone tells which file was meant.
TEST(Files, FailuresNameThePath) {
    TempDir dir;
    ASSERT_TRUE(Files::CreateDirectories(dir / "sub"));
    const std::string missing = dir / "missing.txt";
    const std::string inMissingFolder = dir / "nope/x.txt";

    auto text = Files::ReadAllText(missing);
    ASSERT_FALSE(text);
    EXPECT_NE(text.error().find(missing), std::string::npos) << text.error();
    EXPECT_FALSE(Files::ReadAllBytes(dir / "sub"));  // a folder is not a file
    // Exists answers for files alone, so a folder that is there still gives false.
    EXPECT_FALSE(Files::Exists(dir / "sub"));
    EXPECT_FALSE(Files::Exists(missing));

    // Both writers share one signature, so one loop holds them to the same rule: a missing parent
    // folder is an error and is not created on the way.
    for (auto write : {&Files::WriteAllText, &Files::WriteAtomic}) {
        engine::Status st = write(inMissingFolder, "x");
        ASSERT_FALSE(st);
        EXPECT_NE(st.error().find(inMissingFolder), std::string::npos) << st.error();
    }
    // A file where a folder should go.
    ASSERT_TRUE(Files::WriteAllText(dir / "plain", "x"));
    EXPECT_FALSE(Files::CreateDirectories(dir / "plain"));
    EXPECT_FALSE(Files::CreateDirectories(dir / "plain/below"));
}

TEST(Files, DeleteIsQuietForMissingFiles) {
    TempDir dir;
    ASSERT_TRUE(Files::WriteAllText(dir / "a", "1"));
    EXPECT_TRUE(Files::Delete(dir / "a"));
    EXPECT_FALSE(Files::Exists(dir / "a"));
    // The second delete finds nothing and still succeeds, so callers need not ask Exists first.
    EXPECT_TRUE(Files::Delete(dir / "a"));
}

TEST(Files, ListFilesGivesSortedRegularFilesOnly) {
    TempDir dir;
    // Created out of order, so that creation order cannot pass for sorting.
    for (const char* name : {"b.json", "a.json", "c"}) ASSERT_TRUE(Files::WriteAllText(dir / name, ""));
    ASSERT_TRUE(Files::CreateDirectories(dir / "folder"));
    // The entries are full paths, not bare names, and the folder is left out.
    EXPECT_EQ(Files::ListFiles(dir.path()),
              (std::vector<std::string>{dir / "a.json", dir / "b.json", dir / "c"}));
    EXPECT_TRUE(Files::ListFiles(dir / "missing").empty());
}

TEST(FilesAtomic, ReplacesAndLeavesNoTemporaryFiles) {
    TempDir dir;
    const std::string path = dir / "saves.json";
    ASSERT_TRUE(Files::WriteAtomic(path, "old"));
    ASSERT_TRUE(Files::WriteAtomic(path, "new and longer"));
    EXPECT_EQ(Files::ReadAllText(path).value(), "new and longer");
    // The whole folder is listed because a forgotten temporary file beside the target would show
    // up here.
    EXPECT_EQ(Files::ListFiles(dir.path()), std::vector<std::string>{path});
}

// Runs fn in a child process and returns its exit code.
template <class Fn>
int InChild(Fn fn) {
    pid_t child = ::fork();
    // _exit leaves without running destructors or exit handlers, so the child neither removes the
    // parent's temporary folder nor prints its buffered output again.
    if (child == 0) ::_exit(fn());
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal gives -1, which no real exit code (0 to 255) can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The size limit and the ignored signal apply to a whole process, hence the child; the parent can
// then go on writing normally.
TEST(FilesAtomic, FailedWriteKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir / "saves.json";
    ASSERT_TRUE(Files::WriteAtomic(path, "old progress"));
    // The disk "fills up" halfway: a file-size limit makes write() fail.
    int code = InChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        // 64 KiB against a text of 1 MiB, so the write breaks off after 65,536 of 1,048,576 bytes.
        // With SIGXFSZ ignored, write() returns an error and the process lives on.
        rlimit limit{64 * 1024, 64 * 1024};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
        // The child's exit codes: 10 when the limit could not be set, 1 when the write claimed
        // success, 0 for the expected failure.
        engine::Status st = Files::WriteAtomic(path, std::string(1 << 20, 'n'));
        return st ? 1 : 0;
    });
    ASSERT_EQ(code, 0) << "the failed write was reported as success";
    EXPECT_EQ(Files::ReadAllText(path).value(), "old progress");
    EXPECT_EQ(Files::ListFiles(dir.path()), std::vector<std::string>{path});
}

TEST(FilesAtomic, KillDuringLargeWritesLeavesOldOrNew) {
    TempDir dir;
    const std::string path = dir / "saves.json";
    // 4 MiB, large enough that a kill has a fair chance of landing in the middle of a write.
    const std::size_t size = 4 << 20;
    ASSERT_TRUE(Files::WriteAtomic(path, std::string(size, 'a')));
    std::mt19937 rng(99);
    for (int attempt = 0; attempt < 12; ++attempt) {
        pid_t child = ::fork();
        // Must be checked before the kill below: a failed fork returns -1, and kill(-1) would
        // signal every process this user may signal.
        ASSERT_GE(child, 0);
        if (child == 0) {
            const std::string a(size, 'a'), b(size, 'b');
            // Starts with 'b', since the file holds 'a', and alternates until killed. The parent
            // waits between 5,000 and 44,999 microseconds, so the kill falls at varying points.
            for (int i = 0;; ++i)
                if (!Files::WriteAtomic(path, i % 2 ? a : b)) ::_exit(3);
        }
        ::usleep(5000 + rng() % 40000);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        // The child has been reaped by now, so nobody is writing while this reads.
        std::string text = Files::ReadAllText(path).value();
        // A short file would mean it was replaced before it was complete. The check also makes
        // front() valid, as the text cannot be empty.
        ASSERT_EQ(text.size(), size) << "attempt " << attempt;
        const char first = text.front();
        ASSERT_TRUE(first == 'a' || first == 'b');
        // One byte that differs from the first is enough to show a blend of old and new.
        ASSERT_EQ(text.find_first_not_of(first), std::string::npos) << "mixed content";
    }
}

// Sets or clears an environment variable for the life of the object.
class EnvVar {
public:
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied before the change below, because setenv and unsetenv may invalidate the pointer
        // getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Holds the pointer, not a copy, so the name must outlive the object; the uses here pass
    // literals.
    const char* name_;
    // Empty when the variable did not exist, so the destructor removes it again and does not leave
    // it set to nothing.
    std::optional<std::string> old_;
};

TEST(DataFolderTest, ChoosesTheFirstSetSourceAndCreatesIt) {
    TempDir dir;
    struct Case {
        const char* what;
        std::optional<std::string> setPath, env, xdg;
        std::string expected;
    };
    // Each of the first three rows drops the source that won before it. The XDG and home folders
    // get "geoquiz" added, while a path from the command line or the game's own variable is used
    // as it is.
    const std::vector<Case> cases = {
        {"command line wins", dir / "cli", dir / "env", dir / "xdg", dir / "cli"},
        {"then the game's variable", std::nullopt, dir / "env", dir / "xdg", dir / "env"},
        {"then XDG", std::nullopt, std::nullopt, dir / "xdg", dir / "xdg/geoquiz"},
        {"relative XDG is ignored", std::nullopt, std::nullopt, "rel", dir / "home/.local/share/geoquiz"},
        {"then home", std::nullopt, std::nullopt, std::nullopt, dir / "home/.local/share/geoquiz"},
        {"trailing slash dropped", dir / "cli/", std::nullopt, std::nullopt, dir / "cli"},
    };
    // Points home into the temporary folder, so the fallback rows create nothing in the real home.
    EnvVar home("HOME", dir / "home");
    for (const Case& c : cases) {
        // Made anew for each row and undone at the end of it, so no row inherits the variables of
        // the one before.
        EnvVar env("GEOQUIZ_DATA_DIR", c.env);
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        DataFolder::SetPath(c.setPath.value_or(""));
        EXPECT_EQ(DataFolder::Path(), c.expected) << c.what;
        EXPECT_TRUE(std::filesystem::is_directory(c.expected)) << c.what;
    }
    DataFolder::SetPath(dir / "cli");
    EXPECT_EQ(DataFolder::Combine("saves.json"), dir / "cli/saves.json");
    // A leading slash does not make the name absolute: it still lands below the data folder.
    EXPECT_EQ(DataFolder::Combine("/shots/a.png"), dir / "cli/shots/a.png");
    DataFolder::SetPath("");
}

}  // namespace

namespace {

// Writes handed to the background writer: a read, a delete or a direct write of
// the same file comes after them, the newest text is what stays, a failure is
// reported, and a flush leaves nothing pending.
TEST(FileWriter, QueuedWritesComeBeforeWhatFollowsThem) {
    TempDir dir;
    const std::string path = dir / "saves.json";
    // All 50 go to one path, so the read below must wait for or find the last of them, number 49,
    // and no earlier round.
    for (int i = 0; i < 50; ++i) engine::FileWriter::WriteAtomicLater(path, "round " + std::to_string(i));
    EXPECT_EQ(Files::ReadAllText(path).value(), "round 49");

    engine::FileWriter::WriteAtomicLater(path, "to be deleted");
    // A write still in the queue would bring the file back after the delete, so Delete has to
    // settle it first.
    ASSERT_TRUE(Files::Delete(path));
    EXPECT_FALSE(Files::Exists(path)) << "a queued write came back after the delete";

    engine::FileWriter::WriteAtomicLater(path, "queued");
    ASSERT_TRUE(Files::WriteAtomic(path, "written directly"));
    EXPECT_EQ(Files::ReadAllText(path).value(), "written directly");

    const std::string unwritable = dir / "no such folder/saves.json";
    // In place before the failing write is queued, so its report cannot slip past the capture.
    engine::LogCapture logs;
    engine::FileWriter::WriteAtomicLater(unwritable, "lost", "saves.json could not be written: ");
    const engine::Status flushed = engine::FileWriter::Flush();
    EXPECT_FALSE(flushed) << "a failed write was reported as success";
    // A failed write leaves the queue too; it is not kept for another try.
    EXPECT_EQ(engine::FileWriter::Pending(), 0u);
    engine::FileWriter::ReportFailures();
    ASSERT_FALSE(logs.Entries().empty());
    EXPECT_EQ(logs.Entries().back().level, engine::LogLevel::Error);
    EXPECT_NE(logs.Entries().back().text.find("saves.json could not be written: "), std::string::npos);
    EXPECT_TRUE(engine::FileWriter::Flush()) << "a flush reports a failure once";
}

// While the writer is busy (a slow disk), what is queued can be read from the
// queue at once, a made text included, and each waiting caller hears how its
// write went once the frame hook runs: a replaced write learns the newer
// one's outcome, a failure goes to the caller instead of the log.
TEST(FileWriter, PendingWritesAreReadableAtOnceAndReportTheirOutcome) {
    TempDir dir;
    const std::string mask = dir / "mask.png", saves = dir / "saves.json", bundle = dir / "bundle";
    const std::string lost = dir / "no such folder/picture.png";
    ASSERT_TRUE(Files::WriteAtomic(mask, "old mask"));
    // Set up after the direct write above, so that file is already on disk. From here on, the
    // queued writes stay queued until the release.
    StalledWriter stall(dir / "stall");
    ASSERT_TRUE(stall.stalled());

    // Atomic because the text may be made on the writer's thread or, as here, on the thread that
    // reads it.
    std::atomic<int> made{0};
    engine::FileWriter::WriteAtomicLater(mask, engine::FileWriter::Maker([&made] {
        ++made;
        return std::string("new mask");
    }));
    engine::FileWriter::WriteAtomicLater(saves, "queued text");
    std::vector<std::string> heard;
    auto listen = [&heard](std::string who) {
        // `who` is captured by copy, as the parameter is gone once listen returns; `heard` is
        // captured by reference and must outlive the callbacks.
        return [&heard, who](const engine::Status& st) { heard.push_back(who + (st.ok() ? " ok" : " failed")); };
    };
    engine::FileWriter::WriteAtomicLater(bundle, "first", listen("first"));
    engine::FileWriter::WriteAtomicLater(bundle, "second", listen("second"));
    engine::FileWriter::WriteAtomicLater(lost, "bytes", listen("lost"));

    // Runs the maker at once, on this thread, while the disk still holds "old mask". The result is
    // kept for the write, so the count stays at 1.
    EXPECT_EQ(engine::FileWriter::PendingText(mask), std::optional<std::string>("new mask"));
    EXPECT_EQ(engine::FileWriter::PendingText(saves), std::optional<std::string>("queued text"));
    EXPECT_EQ(engine::FileWriter::PendingText(bundle), std::optional<std::string>("second"));
    EXPECT_EQ(engine::FileWriter::PendingText(dir / "untouched"), std::nullopt);
    EXPECT_FALSE(stall.releasedByWatchdog()) << "a read waited for the writer";
    EXPECT_TRUE(heard.empty());

    // Must come before the flush, which waits for the writer.
    stall.Release();
    engine::LogCapture logs;
    // One failed write among several is enough for the flush to report failure, though the others
    // reached the disk.
    EXPECT_FALSE(engine::FileWriter::Flush());
    EXPECT_EQ(engine::FileWriter::PendingText(mask), std::nullopt);
    EXPECT_EQ(Files::ReadAllText(mask).value(), "new mask");
    EXPECT_EQ(Files::ReadAllText(bundle).value(), "second");
    EXPECT_EQ(made.load(), 1) << "the write takes the text the read made";
    engine::FileWriter::ReportFailures();
    // Listeners hear in the order they were queued. "first" gets ok although its text was
    // replaced, because the newer text for that path was written.
    EXPECT_EQ(heard, (std::vector<std::string>{"first ok", "second ok", "lost failed"}));
    EXPECT_TRUE(logs.Entries().empty()) << "a write with a listener is the listener's to report";
}

}  // namespace
