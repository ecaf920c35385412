#pragma once
#include <string>
#include <vector>

namespace engine {

// A text file of the resource store or of a content bundle (.json, .txt, .csv).
// Registered with Resources by default.
class TextAsset {
public:
    TextAsset() = default;
    TextAsset(std::string name, std::vector<unsigned char> bytes);

    const std::string& name() const { return name_; }  // file name without folder and extension
    const std::string& text() const { return text_; }
    const std::vector<unsigned char>& bytes() const { return bytes_; }

private:
    std::string name_;
    std::vector<unsigned char> bytes_;
    std::string text_;
};

}  // namespace engine
