// velmo sim: the simulator, with the options the console parsed.
#include "sim_verb.h"
#include "verbs.h"

namespace velmo::console {

int SimVerb(Context &context) {
    const Options &options = context.options;
    const simulator::SimOptions simOptions{options.controllers, options.state, options.socket, options.log,
                                           options.bridgeTiming};
    return simulator::RunSim(simOptions, context.io.out, context.io.err);
}

}  // namespace velmo::console
