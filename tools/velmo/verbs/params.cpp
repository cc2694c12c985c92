// velmo params [--long] [PATTERN]
#include "dictionary_view.h"
#include "param_reference.h"
#include "shell_pattern.h"
#include "verbs.h"

#include <cstdio>
#include <ostream>
#include <vector>

namespace velmo::console {
namespace {

// An empty pattern keeps every row. A plain one is looked for anywhere in the name but must equal
// the alias: "cur" finds the name curvel, while part of an alias alone finds nothing.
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
    "With --long it prints the reference instead: each entry's address, type,\n"
    "unit and what it does for the machine, and without PATTERN then how the\n"
    "common jobs are done (limits, move and wait, queued moves, jog, origin\n"
    "search, gearing, readings, errors).\n"
    "Exit status 1 when no parameter matches.\n";

int ParamsVerb(Context &context) {
    const std::string pattern = context.options.operands.empty() ? "" : context.options.operands[0];
    // Holds pointers into the table behind Parameters(), which must therefore outlive this call
    // and not change during it.
    std::vector<const ParamView *> matched;
    for (const ParamView &param : Parameters()) {
        if (Matches(param, pattern)) matched.push_back(&param);
    }
    // Tested before the choice of form, so a pattern without a match fails with --long too.
    if (matched.empty()) {
        context.io.err << "velmo params: no parameter matches \"" << pattern << "\"\n";
        return kExitFailed;
    }
    std::ostream &out = context.io.out;
    if (context.options.longForm) {
        out << ParamEntries(matched);
        // The jobs are general text, so they are left out once a pattern narrows the output.
        if (pattern.empty()) out << '\n' << ParamJobs();
        return kExitOk;
    }
    char row[128];
    // The heading and the rows below use the same column widths; change both formats together. A
    // row longer than the buffer would be cut and lose its line feed.
    std::snprintf(row, sizeof row, "%-10s %-5s %7s  %-20s %-9s %s\n", "name", "alias", "address", "type", "read-only",
                  "global");
    std::string table = row;
    for (const ParamView *param : matched) {
        std::snprintf(row, sizeof row, "%-10s %-5s %7d  %-20s %-9s %s\n", param->name.c_str(), param->alias.c_str(),
                      param->address, TypeText(param->type).c_str(), param->readOnly ? "yes" : "no",
                      param->global ? "yes" : "no");
        table += row;
    }
    out << table;
    return kExitOk;
}

}  // namespace velmo::console
