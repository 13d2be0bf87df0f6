// The floor a tileset's reader is held to in the benchmark: the file read
// whole, parsed by pugixml, and every element and attribute visited once.
#include <pugixml.hpp>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {
std::size_t visit(const pugi::xml_node& node)
{
    std::size_t seen = 1;
    for (const pugi::xml_attribute& attribute : node.attributes())
        seen += attribute.value()[0] != '\0';
    for (const pugi::xml_node& child : node.children())
        seen += visit(child);
    return seen;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    std::ifstream in(argv[1], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    pugi::xml_document document;
    if (!document.load_buffer(bytes.data(), bytes.size()))
        return 1;
    std::printf("%zu\n", visit(document));
    return 0;
}
