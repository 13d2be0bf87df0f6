// The report's fields in their documented order; a field a finding has no
// value for is left out, so that a reader tests for it alone.
#include "importtool/import_report.h"

#include <nlohmann/json.hpp>

namespace {
nlohmann::ordered_json entry_json(const ReportEntry& entry)
{
    const Finding& finding = entry.finding;
    nlohmann::ordered_json json;
    json["severity"] = entry.warning ? "warning" : "error";
    json["kind"] = finding_kind_word(finding.kind);
    json["message"] = finding.message;
    if (!entry.map.empty())
        json["map"] = entry.map;
    if (!finding.place.layer.empty())
        json["layer"] = finding.place.layer;
    if (finding.place.x && finding.place.y) {
        json["x"] = *finding.place.x;
        json["y"] = *finding.place.y;
    }
    if (finding.place.object)
        json["object"] = *finding.place.object;
    if (!finding.option.empty())
        json["option"] = finding.option;
    return json;
}
}  // namespace

std::string report_json(const std::vector<ReportEntry>& entries, int status)
{
    nlohmann::ordered_json report;
    report["version"] = 1;
    report["status"] = status;
    report["findings"] = nlohmann::ordered_json::array();
    for (const ReportEntry& entry : entries)
        report["findings"].push_back(entry_json(entry));
    // Text that is no UTF-8 (a file name) is replaced, never thrown over.
    return report.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}
