// The builders' heap blocks, where a request for zero bytes counts as a
// failure, as the tools have always treated it.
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
inline HeapBlock allocate_zeroed(std::size_t size)
{
    if (size == 0)
        return nullptr;
    return HeapBlock(static_cast<std::uint8_t*>(std::calloc(size, 1)));
}

// A block whose bytes are left unset; empty on failure, like those above.
// Out of line, so that a caller that only needs to know whether the memory
// is there keeps its allocation: a compiler may drop one it sees unused.
HeapBlock allocate_unset(std::size_t size);

// A zeroed block, for one that is about to be written all over: where the
// system can, its pages are made at once, not at a page fault each as they
// are first written.
HeapBlock allocate_zeroed_to_fill(std::size_t size);
