// The process around a run on Windows: wmain, the UTF-16 arguments as 8-bit text.
#include "frame/process.h"

#include "frame/out_of_memory.h"
#include "frame/unicode.h"

#include <cwchar>
#include <string>
#include <vector>

int wmain(int argc, wchar_t** argv)
{
    if (kProgramEntry.out_of_memory_name)
        report_memory_exhaustion_as(kProgramEntry.out_of_memory_name);
    std::vector<std::string> words;
    for (int i = 0; i < argc; ++i)
        words.push_back(wtf8_from_utf16(std::u16string(argv[i], argv[i] + std::wcslen(argv[i]))));
    std::vector<const char*> pointers;
    for (const std::string& word : words)
        pointers.push_back(word.c_str());
    return kProgramEntry.run(argc, pointers.data());
}
