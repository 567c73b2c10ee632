#pragma once

#include <cstdint>

namespace tobrel {

// What the info panel shows.
enum class DialogContentType : std::int32_t { News = 0, FirstRun = 1, PleaseReview = 2, Help = 3, None = 4 };

const char* dialogContentTypeName(DialogContentType type);

}  // namespace tobrel
