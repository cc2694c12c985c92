/*
 * Hands out one process-wide mutex, which the thread holding it may lock again.
 */
#include "virtual/registry.h"

namespace velmo::vc {

std::recursive_mutex &HubMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

}  // namespace velmo::vc
