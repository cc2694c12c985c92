// velmo params [PATTERN]
#include "dictionary_view.h"
#include "shell_pattern.h"
#include "verbs.h"

#include <cstdio>
#include <ostream>

namespace velmo::console {
namespace {

bool Matches(const ParamView &param, const std::string &pattern) {
    if (pattern.empty()) return true;
    if (pattern.find_first_of("*?[") != std::string::npos) {
        return MatchesShellPattern(pattern, param.name) || MatchesShellPattern(pattern, param.alias);
    }
    return param.name.find(pattern) != std::string::npos || param.alias == pattern;
}

}  // namespace

const char kParamsHelp[] =
    "Prints the parameter dictionary as a table: name, alias (the three-letter\n"
    "short name), word address, type (width and how a value is read),\n"
    "read-only, and global (one value for the whole controller, not one per\n"
    "axis). PATTERN keeps the rows whose name contains it or whose alias is\n"
    "it; with * ? or [ it is a shell pattern matched against name and alias.\n"
    "Exit status 1 when no parameter matches.\n";

int ParamsVerb(Context &context) {
    const std::string pattern = context.options.operands.empty() ? "" : context.options.operands[0];
    std::ostream &out = context.io.out;
    char row[128];
    std::snprintf(row, sizeof row, "%-10s %-5s %7s  %-20s %-9s %s\n", "name", "alias", "address", "type", "read-only",
                  "global");
    std::string table = row;
    int shown = 0;
    for (const ParamView &param : Parameters()) {
        if (!Matches(param, pattern)) continue;
        std::snprintf(row, sizeof row, "%-10s %-5s %7d  %-20s %-9s %s\n", param.name.c_str(), param.alias.c_str(),
                      param.address, TypeText(param.type).c_str(), param.readOnly ? "yes" : "no",
                      param.global ? "yes" : "no");
        table += row;
        ++shown;
    }
    if (shown == 0) {
        context.io.err << "velmo params: no parameter matches \"" << pattern << "\"\n";
        return kExitFailed;
    }
    out << table;
    return kExitOk;
}

}  // namespace velmo::console
