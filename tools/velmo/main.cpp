// velmo: the command-line console over velmodll.
#include "console.h"

#include <iostream>

int main(int argc, char **argv) {
    return velmo::console::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
