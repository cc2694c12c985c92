#include "sim/trust.h"

#include <windows.h>
// after windows.h
#include <aclapi.h>
#include <sddl.h>

#include <vector>

namespace velmo::sim {
namespace {

// The SIDs that own what this process makes: its user, and the token's
// default owner (for an elevated administrator the Administrators group).
std::vector<std::vector<uint8_t>> OwnSids() {
    std::vector<std::vector<uint8_t>> sids;
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return sids;
    for (const TOKEN_INFORMATION_CLASS what : {TokenUser, TokenOwner}) {
        DWORD size = 0;
        GetTokenInformation(token, what, nullptr, 0, &size);
        std::vector<uint8_t> info(size);
        if (size == 0 || !GetTokenInformation(token, what, info.data(), size, &size)) continue;
        const PSID sid = what == TokenUser ? reinterpret_cast<const TOKEN_USER *>(info.data())->User.Sid
                                           : reinterpret_cast<const TOKEN_OWNER *>(info.data())->Owner;
        const auto *bytes = static_cast<const uint8_t *>(sid);
        sids.emplace_back(bytes, bytes + GetLengthSid(sid));
    }
    CloseHandle(token);
    return sids;
}

// "user DOMAIN\NAME", or the SID's text when the name is unknown.
std::string UserName(PSID sid) {
    char name[256], domain[256];
    DWORD nameSize = sizeof name, domainSize = sizeof domain;
    SID_NAME_USE use;
    if (LookupAccountSidA(nullptr, sid, name, &nameSize, domain, &domainSize, &use))
        return "user " + std::string(domain) + "\\" + name;
    char *text = nullptr;
    std::string result = "an unknown user";
    if (ConvertSidToStringSidA(sid, &text)) {
        result = "user " + std::string(text);
        LocalFree(text);
    }
    return result;
}

// Whether `path` belongs to this user; else who owns it in `owner`. A file
// system that keeps no owners (FAT) gives none, which is taken as this
// user's; an owner that cannot be read is not.
bool Owned(const std::string &path, std::string &owner) {
    PSID sid = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoA(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &sid, nullptr, nullptr, nullptr,
                              &descriptor) != ERROR_SUCCESS) {
        owner = "an owner that cannot be read";
        return false;
    }
    bool mine = sid == nullptr;
    for (std::vector<uint8_t> &own : OwnSids()) mine = mine || EqualSid(sid, own.data());
    if (!mine) owner = UserName(sid);
    LocalFree(descriptor);
    return mine;
}

}  // namespace

bool TrustedEndpoint(const std::string &endpoint, std::string &why) {
    if (GetFileAttributesA(endpoint.c_str()) == INVALID_FILE_ATTRIBUTES) return true;  // nothing to talk to
    const size_t slash = endpoint.find_last_of("\\/");
    const std::string folder = slash == std::string::npos ? "." : endpoint.substr(0, slash);
    std::string owner;
    if (!Owned(folder, owner)) {
        why = "the simulator at " + endpoint + " is not used: its folder " + folder + " belongs to " + owner;
        return false;
    }
    if (!Owned(endpoint, owner)) {
        why = "the simulator at " + endpoint + " is not used: the endpoint file belongs to " + owner;
        return false;
    }
    return true;
}

}  // namespace velmo::sim
