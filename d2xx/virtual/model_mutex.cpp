/*
 * Provides one process-wide recursive mutex, built at its first use.
 */
#include "registry.h"

namespace velmo::vc {

std::recursive_mutex &ModelMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

}  // namespace velmo::vc
