// The console `velmo`: verbs over the library's exports, testable without
// a process of its own.
#pragma once

#include "streams.h"
#include "verbs.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace velmo::console {

// Runs one console command; `args` are the words after the program name.
int Run(const std::vector<std::string> &args, Streams &io);
int Run(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

// The device a verb uses, by its -d choice (empty: the first device); null
// when it cannot be opened.
using DeviceSource = std::function<FT_HANDLE(const std::string &choice)>;

// Runs a verb with its words, on the device `device` gives. The shell runs
// its verb lines through this, on the session's device.
int CallVerb(const Verb &verb, const std::vector<std::string> &words, Streams &io, const DeviceSource &device,
             bool inShell);

// The overview that `velmo --help` prints.
std::string Overview();

}  // namespace velmo::console
