// mapimport --report json: every finding of a run, each with its kind,
// message, map, layer, place or object and the option that takes it, and
// the run's status; the one source of the Tiled extension's issues.
#pragma once

#include "importtool/finding.h"

#include <string>
#include <vector>

struct ReportEntry {
    bool warning = false;
    std::string map;  // as the messages name it; empty for a message of the run as a whole
    Finding finding;
};

// The report's text: a JSON object and a newline.
std::string report_json(const std::vector<ReportEntry>& entries, int status);
