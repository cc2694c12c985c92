/*
 * Turns the controllers' flash and EEPROM records into one byte image and back. Open checks the
 * path, makes the file if it is missing, locks it and loads it; Save writes it again with the path
 * and lock that Open set up, so Open must have succeeded first. ReadState parses the whole image
 * before it changes a controller, and WriteState gathers the whole image before it touches the
 * file, so a malformed file changes no controller and a failed read leaves the file as it was.
 */
#include "state_file.h"

#include "platform.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace velmo::simulator {
namespace {

constexpr char kMagic[8] = {'V', 'E', 'L', 'M', 'O', 'S', 'I', 'M'};
constexpr uint32_t kVersion = 1;

// Low byte first whatever the host's byte order: 201h is written as 01 02 00 00.
void PutU32(std::vector<uint8_t> &out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// `at` must not be past the end, since the subtraction is unsigned and would wrap to a huge size.
// On false, `at` and `v` are unchanged.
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
    // The result is kept so that the handle is closed after a failed read too.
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

bool ReadState(const std::string &path, Controllers &controllers, std::string &error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    const std::vector<uint8_t> in((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Set ahead so that each early return below carries it; cleared once the whole file has
    // passed.
    error = path + ": not a simulator state file";
    size_t at = sizeof kMagic;
    uint32_t version = 0, count = 0;
    if (in.size() < at || std::memcmp(in.data(), kMagic, sizeof kMagic) != 0 || !GetU32(in, at, version) ||
        version != kVersion || !GetU32(in, at, count))
        return false;
    // The whole file is checked before anything is changed.
    struct Saved {
        FT_PROGRAM_DATA record{};
        // Offset of the flash image in `in`, so its bytes need not be copied a second time.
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
    // Bytes left over after the last controller also make the file invalid.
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

bool WriteState(const std::string &path, const Controllers &controllers, FileLock &lock, std::string &error) {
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
    return SaveOver(path, out, lock, error);
}

}  // namespace

bool StateFile::Open(const std::string &path, Controllers &controllers, std::string &error) {
    namespace fs = std::filesystem;
    std::error_code code;
    const fs::file_status status = fs::status(path, code);
    if (fs::is_directory(status)) {
        error = path + ": a folder, not a state file";
        return false;
    }
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        error = path + ": not a regular file";
        return false;
    }
    if (!FolderTakesFiles(path, error)) return false;
    // A file made here is then locked and read back by the same steps as one that was already
    // there.
    if (!fs::exists(status) && !WriteState(path, controllers, m_lock, error)) return false;
    bool held = false;
    if (!m_lock.Take(path, held, error)) {
        // `held` marks the one case that is reworded here; otherwise the error from Take stands.
        if (held) error = path + ": another simulator uses this state file";
        return false;
    }
    // Save writes to m_path, so it is set once the lock is held.
    m_path = path;
    return ReadState(path, controllers, error);
}

bool StateFile::Save(const Controllers &controllers, std::string &error) {
    return WriteState(m_path, controllers, m_lock, error);
}

}  // namespace velmo::simulator
