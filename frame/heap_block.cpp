#include "frame/heap_block.h"

#include "frame/os.h"

HeapBlock allocate_zeroed_to_fill(std::size_t size)
{
    HeapBlock block = allocate_zeroed(size);
    if (block)
        os::prepare_pages_for_writing(block.get(), size);
    return block;
}
