#pragma once
// The names the player reads for a category, from the phrase tables: a region
// ("europe") and a mode ("Flag") each have a term of their own.
#include <string>

namespace quiz {

// "na" -> "ui_north_america", "all" -> "ui_all_flags", "europe" -> "ui_europe".
std::string RegionTermKey(const std::string& region);
// "Flag" -> "ui_flag".
std::string ModeTermKey(const std::string& mode);
// The region and the mode of a category key ("europe_Flag") in the current
// language, joined by `separator`; a key of another shape is shown through its
// own term, or as it is when it has none.
std::string CategoryTitle(const std::string& folderName, const std::string& separator);

}  // namespace quiz
