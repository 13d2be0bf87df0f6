// Text as a gzip file, to give the programs compressed maps and tilesets.
#pragma once

#include <string>

std::string gzipped(const std::string& text);
