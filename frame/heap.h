// Heap blocks as the tools request them: zero-filled, and a request for zero
// bytes fails like any other failed request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

struct HeapFree {
    void operator()(std::uint8_t* block) const { std::free(block); }
};
using HeapBlock = std::unique_ptr<std::uint8_t[], HeapFree>;

// Empty on failure, including a request for zero bytes. The zeros come from
// calloc, so pages that are never written cost no memory.
HeapBlock allocate_zeroed(std::size_t size);
