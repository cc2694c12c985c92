// `velmo sim` as a program of its own for the Windows tests: the same
// RunSim the console's verb runs, with the same arguments after the verb.
#include "sim_verb.h"

#include <iostream>

int main(int argc, char **argv) {
    std::vector<std::string> args{"sim"};
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return velmo::simulator::RunSim(args, std::cout, std::cerr);
}
