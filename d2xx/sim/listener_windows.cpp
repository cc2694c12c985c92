#include "sim/listener.h"

#include "sim/endpoint.h"
#include "sim/stream.h"
#include "sim/winsock.h"

#include <winsock2.h>
#include <ws2tcpip.h>
// after winsock2.h, which must come before windows.h
#include <bcrypt.h>

#include "sim/windows_error.h"

#include <algorithm>
#include <chrono>
#include <sddl.h>

namespace velmo::sim {
namespace {

// Only this user may read or change the file: a descriptor with one entry,
// for the user this process runs as, and none inherited from the folder.
struct OwnerOnly {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    OwnerOnly() {
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return;
        DWORD size = 0;
        GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        std::vector<uint8_t> user(size);
        char *sid = nullptr;
        if (size != 0 && GetTokenInformation(token, TokenUser, user.data(), size, &size) &&
            ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER *>(user.data())->User.Sid, &sid)) {
            const std::string sddl = std::string("D:P(A;;FA;;;") + sid + ")";
            ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr);
            LocalFree(sid);
        }
        CloseHandle(token);
    }
    ~OwnerOnly() { LocalFree(descriptor); }
};

// A client reading the old file at this moment holds it open without
// sharing its deletion, and the rename over it is refused until the client
// has read it: a moment, so the rename is tried again for up to a second.
bool ReplaceWhenFree(const std::string &from, const std::string &to) {
    for (int attempt = 0;; ++attempt) {
        if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
        const DWORD code = GetLastError();
        if ((code != ERROR_ACCESS_DENIED && code != ERROR_SHARING_VIOLATION) || attempt == 100) return false;
        Sleep(10);
    }
}

// Written beside the path and renamed over it, so that a client never reads
// half a file.
bool WriteEndpointFile(const std::string &path, const std::string &text, std::string &error) {
    const OwnerOnly owner;
    if (owner.descriptor == nullptr) {
        error = path + ": " + WindowsError(GetLastError());
        return false;
    }
    SECURITY_ATTRIBUTES attributes{sizeof attributes, owner.descriptor, FALSE};
    const std::string temporary = path + ".new";
    DeleteFileA(temporary.c_str());
    // CREATE_NEW: a file already there would keep its own permissions.
    const HANDLE file =
        CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, &attributes, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    const bool ok = file != INVALID_HANDLE_VALUE &&
                    WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr) && written == text.size();
    const DWORD code = GetLastError();
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    if (!ok || !ReplaceWhenFree(temporary, path)) {
        error = path + ": " + WindowsError(ok ? GetLastError() : code);
        DeleteFileA(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool Listener::Listen(const std::string &path, bool makeFolder, std::string &error) {
    if (!sim::WinsockStarted()) {
        error = "Winsock: " + WindowsError(DWORD(WSAGetLastError()));
        return false;
    }
    const size_t slash = path.find_last_of("\\/");
    if (makeFolder && slash != std::string::npos && !CreateDirectoryA(path.substr(0, slash).c_str(), nullptr) &&
        GetLastError() != ERROR_ALREADY_EXISTS) {
        error = path.substr(0, slash) + ": " + WindowsError(GetLastError());
        return false;
    }
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
        sim::Endpoint old;
        if (!sim::ReadEndpointFile(path, old)) {
            error = path + ": exists and is not a simulator endpoint file";
            return false;
        }
        sim::Stream probe;
        if (probe.Open(path, std::chrono::steady_clock::now() + std::chrono::seconds(2))) {
            error = path + ": a simulator already runs there";
            return false;
        }
    }
    const SOCKET s = WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    const BOOL exclusive = TRUE;  // no other socket may take the port over
    u_long nonBlocking = 1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int size = sizeof address;
    if (s == INVALID_SOCKET ||
        setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char *>(&exclusive), sizeof exclusive) !=
            0 ||
        bind(s, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 || listen(s, 16) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr *>(&address), &size) != 0 ||
        ioctlsocket(s, FIONBIO, &nonBlocking) != 0) {
        error = "127.0.0.1: " + WindowsError(DWORD(WSAGetLastError()));
        if (s != INVALID_SOCKET) closesocket(s);
        return false;
    }
    sim::Endpoint endpoint;
    endpoint.port = ntohs(address.sin_port);
    if (BCryptGenRandom(nullptr, endpoint.key.data(), ULONG(endpoint.key.size()), BCRYPT_USE_SYSTEM_PREFERRED_RNG) !=
        0) {
        error = "no random key";
        closesocket(s);
        return false;
    }
    if (!WriteEndpointFile(path, sim::FormatEndpoint(endpoint), error)) {
        closesocket(s);
        return false;
    }
    m_socket = SocketId(s);
    m_path = path;
    m_key.assign(endpoint.key.begin(), endpoint.key.end());
    return true;
}

SocketId Listener::Accept() {
    const SOCKET s = accept(SOCKET(m_socket), nullptr, nullptr);
    if (s == INVALID_SOCKET) return kNoSocket;
    u_long nonBlocking = 1;
    const BOOL noDelay = TRUE;  // each reply goes out whole, at once
    ioctlsocket(s, FIONBIO, &nonBlocking);
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char *>(&noDelay), sizeof noDelay);
    SetHandleInformation(reinterpret_cast<HANDLE>(s), HANDLE_FLAG_INHERIT, 0);
    return SocketId(s);
}

size_t Listener::AdmissionBytes() const { return sim::kProofBytes; }

bool Listener::Admit(std::span<const uint8_t> presented, std::vector<uint8_t> &answer) const {
    const std::span<const uint8_t> key(m_key);
    if (key.size() != sim::kKeyBytes || !sim::SameProof(presented, key.first(sim::kProofBytes))) return false;
    const auto proof = key.last(sim::kProofBytes);
    answer.insert(answer.end(), proof.begin(), proof.end());
    return true;
}

void Listener::Close() {
    if (m_socket != kNoSocket) {
        closesocket(SOCKET(m_socket));
        DeleteFileA(m_path.c_str());
    }
    m_socket = kNoSocket;
}

Io Receive(SocketId socket, uint8_t *buffer, size_t size, size_t &received) {
    const int n = recv(SOCKET(socket), reinterpret_cast<char *>(buffer), int(size), 0);
    received = n > 0 ? size_t(n) : 0;
    if (n > 0) return Io::Done;
    return n == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK ? Io::Again : Io::Ended;
}

Io Send(SocketId socket, const uint8_t *bytes, size_t size, size_t &sent) {
    const int n = send(SOCKET(socket), reinterpret_cast<const char *>(bytes), int(std::min<size_t>(size, 1 << 30)), 0);
    sent = n > 0 ? size_t(n) : 0;
    if (n > 0) return Io::Done;
    return n == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK ? Io::Again : Io::Ended;
}

// Bytes the client sent that were never read would make the close a reset,
// which throws away what the client has not read yet (such as the reply to
// a client turned away): they are read off first, up to a bound.
void CloseSocket(SocketId socket) {
    shutdown(SOCKET(socket), SD_SEND);
    char chunk[4096];
    for (int i = 0; i < 16 && recv(SOCKET(socket), chunk, sizeof chunk, 0) > 0; ++i) {}
    closesocket(SOCKET(socket));
}

}  // namespace velmo::sim
