// A fault armed for a number of occurrences, or for ever.
#pragma once

#include "velmo_virtual.h"

namespace velmo::vc {

class Armed {
public:
    void Arm(int count) { m_count = count < 0 ? kForever : count; }
    // True (and one occurrence used) while armed.
    bool Take() {
        if (m_count == 0) return false;
        if (m_count > 0) --m_count;
        return true;
    }

private:
    int m_count = 0;
};

}  // namespace velmo::vc
