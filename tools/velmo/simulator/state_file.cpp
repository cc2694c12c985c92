#include "state_file.h"

#include "platform.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace velmo::simulator {
namespace {

constexpr char kMagic[8] = {'V', 'E', 'L', 'M', 'O', 'S', 'I', 'M'};
constexpr uint32_t kVersion = 1;

void PutU32(std::vector<uint8_t> &out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

bool GetU32(const std::vector<uint8_t> &in, size_t &at, uint32_t &v) {
    if (in.size() - at < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(in[at + size_t(i)]) << (8 * i);
    at += 4;
    return true;
}

// The bridge's EEPROM is reached through FT_EE_Read and FT_EE_Program, as a
// host reaches it.
bool ReadRecord(const Controllers &controllers, int index, FT_PROGRAM_DATA &record) {
    FT_HANDLE handle = nullptr;
    if (controllers.Open(index, handle) != FT_OK) return false;
    const bool ok = FT_EE_Read(handle, &record) == FT_OK;
    FT_Close(handle);
    return ok;
}

void WriteRecord(const Controllers &controllers, int index, FT_PROGRAM_DATA &record) {
    FT_HANDLE handle = nullptr;
    if (controllers.Open(index, handle) != FT_OK) return;
    FT_EE_Program(handle, &record);
    FT_Close(handle);
}

}  // namespace

bool LoadState(const std::string &path, Controllers &controllers, std::string &error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (errno == ENOENT) return true;
        error = path + ": " + std::strerror(errno);
        return false;
    }
    const std::vector<uint8_t> in((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    error = path + ": not a simulator state file";
    size_t at = sizeof kMagic;
    uint32_t version = 0, count = 0;
    if (in.size() < at || std::memcmp(in.data(), kMagic, sizeof kMagic) != 0 || !GetU32(in, at, version) ||
        version != kVersion || !GetU32(in, at, count))
        return false;
    // The whole file is checked before anything is changed.
    struct Saved {
        FT_PROGRAM_DATA record{};
        size_t flashAt = 0;
    };
    std::vector<Saved> saved;
    for (uint32_t i = 0; i < count; ++i) {
        Saved s;
        uint32_t flashBytes = 0;
        if (in.size() - at < sim::kRecordBytes ||
            !sim::ParseRecord(std::span(in).subspan(at, sim::kRecordBytes), s.record))
            return false;
        at += sim::kRecordBytes;
        if (!GetU32(in, at, flashBytes) || flashBytes != vc::kFlashBytes || in.size() - at < flashBytes) return false;
        s.flashAt = at;
        at += flashBytes;
        saved.push_back(s);
    }
    if (at != in.size()) return false;
    error.clear();
    for (size_t i = 0; i < saved.size() && int(i) < controllers.Count(); ++i) {
        WriteRecord(controllers, int(i), saved[i].record);
        for (uint32_t a = 0; a < vc::kFlashBytes; ++a)
            vc::SetFlash(controllers.Id(int(i)), a, in[saved[i].flashAt + a]);
    }
    controllers.Refresh();
    return true;
}

bool SaveState(const std::string &path, const Controllers &controllers, std::string &error) {
    std::vector<uint8_t> out(kMagic, kMagic + sizeof kMagic);
    PutU32(out, kVersion);
    PutU32(out, uint32_t(controllers.Count()));
    for (int i = 0; i < controllers.Count(); ++i) {
        FT_PROGRAM_DATA record{};
        if (!ReadRecord(controllers, i, record)) {
            error = path + ": controller " + std::to_string(i + 1) + " could not be read";
            return false;
        }
        sim::AppendRecord(record, out);
        PutU32(out, vc::kFlashBytes);
        for (uint32_t a = 0; a < vc::kFlashBytes; ++a) out.push_back(vc::GetFlash(controllers.Id(i), a));
    }
    const std::string temporary = path + ".new";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char *>(out.data()), std::streamsize(out.size()));
        file.close();
        if (!file) {
            error = temporary + ": " + std::strerror(errno);
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (!MoveOver(temporary, path)) {
        error = path + ": " + std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace velmo::simulator
