/*
 * Rejects a common area of any other size, because the accessors' fixed offsets rely on the full
 * length.
 */
#include "common/context_area.h"

#include <stdexcept>

namespace coopmod::common {

ContextArea::ContextArea(Field bytes) : bytes_(bytes) {
    if (bytes.size() != kSize)
        throw std::invalid_argument("CONTEXT-AREA must be 250,542 bytes");
}

ContextBuffer::ContextBuffer() : bytes_(ContextArea::kSize, ' ') {}

}  // namespace coopmod::common
