#include "sim/trust.h"

#include <windows.h>
// after windows.h
#include <aclapi.h>
#include <sddl.h>

#include <vector>

namespace velmo::sim {
namespace {

// The user this process runs as.
std::vector<uint8_t> ThisUser() {
    std::vector<uint8_t> user;
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return user;
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    user.resize(size);
    if (size == 0 || !GetTokenInformation(token, TokenUser, user.data(), size, &size)) user.clear();
    CloseHandle(token);
    return user;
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

// Whether `path` belongs to this user; else its owner's name in `owner`.
// True when the owner cannot be read (no such path, or a file system that
// keeps no owners): there is then nobody else's to tell of.
bool Owned(const std::string &path, std::string &owner) {
    PSID sid = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoA(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &sid, nullptr, nullptr, nullptr,
                              &descriptor) != ERROR_SUCCESS)
        return true;
    const std::vector<uint8_t> me = ThisUser();
    const bool mine =
        sid == nullptr || (!me.empty() && EqualSid(sid, reinterpret_cast<const TOKEN_USER *>(me.data())->User.Sid));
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
