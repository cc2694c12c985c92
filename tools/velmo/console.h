// The console `velmo`: verbs over the library's exports, testable without
// a process of its own.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace velmo::console {

// Exit statuses of the console.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;  // a line or program was refused or failed
constexpr int kExitUsage = 2;   // bad command line, no device, unreadable file

// Runs one console command; `args` are the words after the program name.
int Run(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

}  // namespace velmo::console
