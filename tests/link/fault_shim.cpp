// The FT_Write and FT_Read shims of fault_shim.h. This executable exports
// them, so velmodll binds to them ahead of the driver, which they reach with
// dlsym(RTLD_NEXT).
#include "fault_shim.h"

#include <dlfcn.h>

namespace velmo::test {

namespace {

struct ArmedRule {
    ShimRule rule;
    int seen = 0;  // matching calls so far
};

std::vector<ArmedRule> g_rules;
std::vector<uint8_t> g_lastWrite;

// The first rule that takes this call, counting it against every rule it
// matches.
const ShimRule *Fire(vc::Call call, const std::vector<uint8_t> &bytes) {
    const ShimRule *fired = nullptr;
    for (ArmedRule &armed : g_rules) {
        const ShimRule &rule = armed.rule;
        if (rule.call != call || rule.bytes != bytes) continue;
        const int index = armed.seen++;
        const bool takes = index >= rule.skip && (rule.count == vc::kForever || index < rule.skip + rule.count);
        if (takes && fired == nullptr) fired = &rule;
    }
    return fired;
}

template <typename Fn>
Fn Next(const char *name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

}  // namespace

void AddShimRule(const ShimRule &rule) { g_rules.push_back({rule, 0}); }

void ClearShimRules() {
    g_rules.clear();
    g_lastWrite.clear();
}

}  // namespace velmo::test

using namespace velmo::test;

extern "C" {

FT_STATUS FT_CALL FT_Write(FT_HANDLE handle, LPVOID buffer, DWORD bytes, LPDWORD written) {
    static const auto next = Next<FT_STATUS (*)(FT_HANDLE, LPVOID, DWORD, LPDWORD)>("FT_Write");
    const auto *data = static_cast<const uint8_t *>(buffer);
    g_lastWrite.assign(data, data + bytes);
    const ShimRule *rule = Fire(velmo::vc::Call::Write, g_lastWrite);
    if (rule == nullptr) return next(handle, buffer, bytes, written);
    if (rule->cutAt != 0) {
        next(handle, buffer, rule->cutAt, written);
        return rule->status;
    }
    if (!rule->fullCount) {
        *written = 0;
        return rule->status;
    }
    next(handle, buffer, bytes, written);
    return rule->status;
}

FT_STATUS FT_CALL FT_Read(FT_HANDLE handle, LPVOID buffer, DWORD bytes, LPDWORD read) {
    static const auto next = Next<FT_STATUS (*)(FT_HANDLE, LPVOID, DWORD, LPDWORD)>("FT_Read");
    const ShimRule *rule = Fire(velmo::vc::Call::Read, g_lastWrite);
    if (rule != nullptr && rule->leaveQueued != 0) return next(handle, buffer, bytes - rule->leaveQueued, read);
    const FT_STATUS status = next(handle, buffer, bytes, read);
    if (rule == nullptr) return status;
    if (!rule->fullCount) *read = 0;
    return rule->status;
}
}
