/*
 * Reads, writes and lists files with POSIX calls and std::filesystem, and picks the folder for the
 * game's data. The Files calls that read, write or delete one path first wait for a queued
 * FileWriter write of it, so calls for one path take effect in order. Those that write or delete
 * then report through platform::StorageChanged. DataFolder works the folder out anew on each call
 * from an override guarded by a mutex, then the environment, and Combine builds file paths on top
 * of it.
 */
#include "engine/storage/files.h"

#include "engine/core/application.h"
#include "engine/platform/storage_sync.h"
#include "engine/storage/file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Reads errno, so it has to run before any other call that may change it, such as close or unlink.
std::string Reason() { return std::strerror(errno); }

Status Failure(const char* what, const std::string& path) {
    return Status::Fail(std::string(what) + " " + path + ": " + Reason());
}

// Reads to the end of the file in blocks of up to 64 KB. The container's elements must be
// constructible from char; text and byte vectors share this code.
template <class Container>
Result<Container> ReadWhole(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Result<Container>::Fail("cannot open " + path + ": " + Reason());
    Container data;
    struct stat st {};
    // A folder can be opened read-only, so it is caught here to give a clearer reason than the
    // failing read would.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return Result<Container>::Fail("cannot read " + path + ": it is a folder");
    }
    // Only a hint to save reallocations. The size stays 0 if fstat failed, and the loop below
    // reads until the end whatever the size said.
    if (st.st_size > 0) data.reserve(static_cast<std::size_t>(st.st_size));
    char buf[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            // The message is built before close, which may overwrite errno.
            std::string err = "cannot read " + path + ": " + Reason();
            ::close(fd);
            return Result<Container>::Fail(err);
        }
        if (n == 0) break;
        data.insert(data.end(), buf, buf + n);
    }
    ::close(fd);
    return Result<Container>::Ok(std::move(data));
}

// write may take fewer bytes than asked: if 60 of 100 are accepted, the next turn starts at byte
// 60 with 40 left. On false, errno still holds the reason for Failure.
bool WriteFully(int fd, std::string_view text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// A bare name such as "saves.json" has no parent, so "." stands in and the result can always be
// opened as a folder.
std::string ParentOf(const std::string& path) {
    std::string parent = fs::path(path).parent_path().string();
    return parent.empty() ? "." : parent;
}

}  // namespace

bool Files::Exists(const std::string& path) {
    FileWriter::WaitFor(path);
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

Result<std::vector<unsigned char>> Files::ReadAllBytes(const std::string& path) {
    FileWriter::WaitFor(path);
    return ReadWhole<std::vector<unsigned char>>(path);
}

Result<std::string> Files::ReadAllText(const std::string& path) {
    FileWriter::WaitFor(path);
    return ReadWhole<std::string>(path);
}

Status Files::WriteAllText(const std::string& path, std::string_view text) {
    FileWriter::WaitFor(path);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Failure("cannot create", path);
    bool ok = WriteFully(fd, text);
    Status result = ok ? Status::Ok() : Failure("cannot write", path);
    // close can report a late write error. It replaces the result only if the write went well, so
    // the first failure is the one returned.
    if (::close(fd) != 0 && ok) result = Failure("cannot write", path);
    // Runs after a failed write too, because O_TRUNC has already changed the file by then.
    platform::StorageChanged();
    return result;
}

Status Files::WriteAtomic(const std::string& path, std::string_view text) {
    FileWriter::WaitFor(path);
    const std::string dir = ParentOf(path);
    // Same folder as the target, so the rename never crosses file systems.
    std::string tmp = dir + "/." + fs::path(path).filename().string() + ".tmp.XXXXXX";
    // mkostemp fills in the X characters inside tmp, so from here on tmp is the real name:
    // "saves/a.json" goes through something like "saves/.a.json.tmp.k3Xb9Q".
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return Failure("cannot create a temporary file for", path);
    auto abandon = [&](const char* what) {
        // The status is taken first, while errno still belongs to the step that failed.
        Status s = Failure(what, path);
        ::close(fd);
        ::unlink(tmp.c_str());
        return s;
    };
    // mkostemp creates the file readable by its owner only; the rename would carry that over to
    // the target.
    if (::fchmod(fd, 0644) != 0) return abandon("cannot set permissions of");
    if (!WriteFully(fd, text)) return abandon("cannot write");
    // Without the flush the rename can reach the disk before the data does, and a
    // power cut would leave an empty file under the real name.
    if (::fsync(fd) != 0) return abandon("cannot flush");
    // The descriptor must not be closed twice, so this path cannot use abandon.
    if (::close(fd) != 0) {
        Status s = Failure("cannot write", path);
        ::unlink(tmp.c_str());
        return s;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        Status s = Failure("cannot replace", path);
        ::unlink(tmp.c_str());
        return s;
    }
    // Make the rename itself durable.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failures here are not returned: the new content is already in place under the real name.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    platform::StorageChanged();
    return Status::Ok();
}

Status Files::Delete(const std::string& path) {
    FileWriter::WaitFor(path);
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return Failure("cannot delete", path);
    platform::StorageChanged();
    return Status::Ok();
}

Status Files::CreateDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) return Status::Fail("cannot create folder " + path + ": " + ec.message());
    if (!fs::is_directory(path, ec))
        return Status::Fail("cannot create folder " + path + ": a file is in the way");
    return Status::Ok();
}

std::vector<std::string> Files::ListFiles(const std::string& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        // Its own error code, so an entry whose type cannot be read is skipped without ending the
        // loop through ec.
        std::error_code typeEc;
        if (it->is_regular_file(typeEc)) out.push_back(it->path().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

namespace {

std::mutex& FolderMutex() {
    static std::mutex m;
    return m;
}

std::string& FolderOverride() {
    static std::string path;
    return path;
}

std::string EnvOrEmpty(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

}  // namespace

// The lock covers just the copy of the override. With no override or variables set but
// HOME=/home/me and the folder name "game", the result is /home/me/.local/share/game. Trailing
// slashes are cut, so "/data/" gives "/data" while "/" stays.
std::string DataFolder::Path() {
    std::string path;
    {
        std::lock_guard lock(FolderMutex());
        path = FolderOverride();
    }
    const AppIdentity& app = Application::Identity();
    const std::string folder = app.dataFolderName.empty() ? std::string("app") : app.dataFolderName;
    if (path.empty() && !app.dataDirVariable.empty()) path = EnvOrEmpty(app.dataDirVariable.c_str());
    if (path.empty()) {
        std::string xdg = EnvOrEmpty("XDG_DATA_HOME");
        // Relative XDG paths are invalid by its rules and get ignored.
        if (!xdg.empty() && xdg.front() == '/') path = xdg + "/" + folder;
    }
    if (path.empty()) {
        std::string home = EnvOrEmpty("HOME");
        path = (home.empty() ? std::string(".") : home) + "/.local/share/" + folder;
    }
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    std::error_code ec;
    fs::create_directories(path, ec);
    return path;
}

void DataFolder::SetPath(std::string path) {
    std::lock_guard lock(FolderMutex());
    FolderOverride() = std::move(path);
}

// Leading slashes are dropped, so "/saves.json" and "saves.json" name the same file; an empty name
// gives the folder itself.
std::string DataFolder::Combine(std::string_view relative) {
    while (!relative.empty() && relative.front() == '/') relative.remove_prefix(1);
    std::string base = Path();
    if (relative.empty()) return base;
    return base + "/" + std::string(relative);
}

}  // namespace engine
