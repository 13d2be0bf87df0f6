/*
 * Blocks come from malloc or zeroed memory; size zero is refused first, as malloc(0) may return
 * non-null.
 */
#include "frame/heap_block.h"

#include "frame/os.h"

HeapBlock allocate_unset(std::size_t size)
{
    if (size == 0)
        return nullptr;
    return HeapBlock(static_cast<std::uint8_t*>(std::malloc(size)));
}

HeapBlock allocate_zeroed_to_fill(std::size_t size)
{
    HeapBlock block = allocate_zeroed(size);
    if (block)
        os::prepare_pages_for_writing(block.get(), size);
    return block;
}
