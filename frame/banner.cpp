#include "frame/banner.h"

#include "frame/console.h"

void print_banner(const BannerTexts& texts, bool show_usage)
{
    // __DATE__ follows SOURCE_DATE_EPOCH, so a reproducible build keeps its date.
    console_print("\n%s Compiled on %s\n", texts.title, __DATE__);
    console_print("%s\n\n", texts.tagline);
    if (!show_usage)
        return;
    for (std::size_t i = 0; i < texts.usage_count; ++i)
        console_print("%s", texts.usage_lines[i]);
}
