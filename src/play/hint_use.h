#pragma once
// A bought hint as the hint record keeps it: which one, and what it left on the
// question (the options it took away, the planks open after it, the mask it saved).
#include <cstdint>
#include <string>
#include <vector>

#include "core/records.h"

namespace quiz {

struct HintUse {
    Hint hint = Hint::one_letter;
    std::vector<std::string> disclosed;  // option labels it took away
    std::vector<std::int32_t> planks;    // the planks open after it; empty keeps the record's
    std::string maskPath;                // the erased picture's mask file
};

}  // namespace quiz
