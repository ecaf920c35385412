#include "engine/json/record.h"

#include <charconv>

namespace engine::json::detail {

double FloatToDouble(float f) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    if (ec != std::errc()) return static_cast<double>(f);
    double d = 0;
    auto [_, ec2] = std::from_chars(buf, end, d);
    return ec2 == std::errc() ? d : static_cast<double>(f);
}

void ReadContext::Fail(std::string_view what) {
    if (failed()) return;
    std::string path;
    for (const Segment& s : path_) {
        if (s.isIndex) {
            path += '[' + std::to_string(s.index) + ']';
        } else {
            if (!path.empty()) path += '.';
            path += s.name;
        }
    }
    error_ = path.empty() ? std::string(what) : path + ": " + std::string(what);
}

std::string Describe(const Value& v) {
    std::string text = Dump(v);
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

}  // namespace engine::json::detail
