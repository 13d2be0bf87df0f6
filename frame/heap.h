// Heap blocks as the tools request them: zero-filled, and a request for zero
// bytes fails like any other failed request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

using HeapBlock = std::unique_ptr<std::uint8_t[]>;

// Empty on failure, including a request for zero bytes.
HeapBlock allocate_zeroed(std::size_t size);
