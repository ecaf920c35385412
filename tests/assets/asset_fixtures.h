/*
 * Gives asset tests real directories on disk. A scratch folder creates its own directory, writes
 * files below it on request and deletes the whole tree when destroyed. The store helper owns two
 * such folders and makes them the resource store's roots for its own lifetime, first folder ahead
 * of second.
 */
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/resources.h"

// A scratch folder that is removed with the fixture, plus writing helpers.
class ScratchFolder {
public:
    ScratchFolder() {
        // mkdtemp replaces the X's in place, so it needs a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "geoquiz-assets-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
    }
    ~ScratchFolder() {
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    std::string operator/(const std::string& rel) const { return (root_ / rel).string(); }
    const std::filesystem::path& path() const { return root_; }

    std::string Write(const std::string& rel, const std::string& content) const {
        auto p = root_ / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
        return p.string();
    }
    std::string Write(const std::string& rel, const std::vector<unsigned char>& bytes) const {
        return Write(rel, std::string(bytes.begin(), bytes.end()));
    }

private:
    std::filesystem::path root_;
};

// Points the resource store at two scratch roots for the life of a test.
class StoreRoots {
public:
    // Members are built before this body runs, so both folders already exist here.
    StoreRoots() { engine::Resources::SetRoots({first / "", second / ""}); }
    ~StoreRoots() {
        // This body runs before the folders are destroyed, so background loads finish while their
        // files are still there.
        engine::Resources::WaitForAsync();
        engine::Resources::ResetRoots();
    }
    ScratchFolder first;
    ScratchFolder second;
};
