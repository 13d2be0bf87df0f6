#include "frame/heap.h"

#include <new>

HeapBlock allocate_zeroed(std::size_t size)
{
    if (size == 0)
        return nullptr;
    return HeapBlock(new (std::nothrow) std::uint8_t[size]());
}
