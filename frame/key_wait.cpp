// The prompt and the key-reader seam; the read itself is key_read.h's.
#include "frame/key_wait.h"

#include "frame/console.h"
#include "frame/key_read.h"

namespace {
KeyReader replaced_key_reader = nullptr;
}  // namespace

void set_key_reader(KeyReader reader) { replaced_key_reader = reader; }

void wait_for_key()
{
    console_print("Press any key...\n");
    console_flush();
    if (replaced_key_reader)
        replaced_key_reader();
    else
        read_one_key();
}
