/*
 * Copies the first bytes of a named file over the caller's header, passes the result to a printer
 * and may then wait for a key.
 */
#include "frame/view_mode.h"

#include "frame/console.h"
#include "frame/exit_status.h"
#include "frame/files.h"
#include "frame/key_wait.h"

#include <algorithm>

int view_header_file(const std::optional<std::string>& name, HeaderBytes& header, HeaderPrinter print_header,
                     bool wait_after)
{
    InputFile file;
    // The name is tested first, since an empty optional must not be dereferenced.
    if (!name || !file.open(*name)) {
        console_print("Error opening file.\n");
        return kStatusAbort;
    }
    // Only the bytes actually read replace the header's.
    HeaderBytes read{};
    const std::size_t count = file.read(read.data(), read.size());
    std::copy_n(read.begin(), count, header.begin());

    print_header(header);
    if (wait_after)
        wait_for_key();
    return kStatusViewed;
}
