/*
 * Size zero returns empty before calloc, which might return non-null for it.
 */
#include "frame/heap.h"

HeapBlock allocate_zeroed(std::size_t size)
{
    if (size == 0)
        return nullptr;
    return HeapBlock(static_cast<std::uint8_t*>(std::calloc(size, 1)));
}
