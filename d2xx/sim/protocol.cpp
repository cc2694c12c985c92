// Encoding and checked decoding of the simulator's messages, both read off
// one table of message kinds and their fields.
#include "sim/protocol.h"

#include <cstring>
#include <iterator>
#include <type_traits>

namespace velmo::sim {
namespace {

// Appends little-endian fields to the caller's vector. With Message() the length goes in when the
// Writer is destroyed, so the message is whole only after that; without it, as in AppendRecord,
// the fields stand alone.
class Writer {
public:
    explicit Writer(std::vector<uint8_t> &out) : m_out(out), m_start(out.size()) {}
    // Starts a message: room for its length, filled in by the destructor.
    void Message() {
        m_framed = true;
        U32(0);
    }
    ~Writer() {
        if (!m_framed) return;
        // Counts from m_start, so a message can follow others in the same vector, and leaves out
        // the prefix itself. A Read request has 1 kind byte and 4 argument bytes, so its prefix is
        // 05 00 00 00.
        const auto body = uint32_t(m_out.size() - m_start - kLengthBytes);
        for (size_t i = 0; i < kLengthBytes; ++i) m_out[m_start + i] = uint8_t(body >> (8 * i));
    }
    void U8(uint8_t v) { m_out.push_back(v); }
    void U16(uint16_t v) { Little(v, 2); }
    void U32(uint32_t v) { Little(v, 4); }
    void Raw(const void *p, size_t n) {
        const auto *b = static_cast<const uint8_t *>(p);
        m_out.insert(m_out.end(), b, b + n);
    }
    // One count byte, then the characters. Longer text is cut to the most that Reader::Text
    // accepts.
    void Text(const std::string &s) {
        const size_t n = std::min(s.size(), size_t(FT_STRING_MAX - 1));
        U8(uint8_t(n));
        Raw(s.data(), n);
    }

private:
    // Low byte first: 0x1234 with n = 2 goes out as 34 12.
    void Little(uint32_t v, size_t n) {
        for (size_t i = 0; i < n; ++i) m_out.push_back(uint8_t(v >> (8 * i)));
    }
    std::vector<uint8_t> &m_out;
    size_t m_start;
    bool m_framed = false;
};

// Reads fields off a body; once a read runs past the end every later read
// fails too, so a caller checks Ok() once at the end.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> body) : m_body(body) {}
    bool Ok() const { return m_ok; }
    bool AtEnd() const { return m_ok && m_at == m_body.size(); }
    size_t Left() const { return m_body.size() - m_at; }
    uint8_t U8() { return uint8_t(Get(1)); }
    uint16_t U16() { return uint16_t(Get(2)); }
    uint32_t U32() { return uint32_t(Get(4)); }
    void Raw(void *p, size_t n) {
        if (!Take(n)) return;
        std::memcpy(p, m_body.data() + m_at - n, n);
    }
    std::string Text() {
        const size_t n = U8();
        if (n >= FT_STRING_MAX || !Take(n)) {
            m_ok = false;
            return {};
        }
        return std::string(reinterpret_cast<const char *>(m_body.data() + m_at - n), n);
    }
    std::span<const uint8_t> Rest() {
        const std::span<const uint8_t> rest = m_body.subspan(m_at);
        m_at = m_body.size();
        return rest;
    }

private:
    // The other reads go through this check, apart from Rest. A failure clears m_ok for good and
    // leaves m_at where it was.
    bool Take(size_t n) {
        if (!m_ok || Left() < n) return m_ok = false;
        m_at += n;
        return true;
    }
    uint64_t Get(size_t n) {
        if (!Take(n)) return 0;
        uint64_t v = 0;
        for (size_t i = 0; i < n; ++i) v |= uint64_t(m_body[m_at - n + i]) << (8 * i);
        return v;
    }
    std::span<const uint8_t> m_body;
    size_t m_at = 0;
    bool m_ok = true;
};

// Written field by field, so struct padding and fields not listed stay out of the message. The
// numbers take 24 of the 152 bytes and the four text arrays the other 128. GetRecord must read in
// the same order.
void PutRecord(Writer &w, const FT_PROGRAM_DATA &r) {
    w.U32(r.Signature1);
    w.U32(r.Signature2);
    w.U32(r.Version);
    w.U16(r.VendorId);
    w.U16(r.ProductId);
    w.Raw(r.Manufacturer, sizeof r.Manufacturer);
    w.Raw(r.ManufacturerId, sizeof r.ManufacturerId);
    w.Raw(r.Description, sizeof r.Description);
    w.Raw(r.SerialNumber, sizeof r.SerialNumber);
    w.U16(r.MaxPower);
    w.U16(r.SelfPowered);
    w.U16(r.RemoteWakeup);
    w.U16(r.PullDownEnable);
}

// After a short read the remaining numbers become 0 and the arrays keep what they held, so the
// caller must check AtEnd() before using the record.
void GetRecord(Reader &r, FT_PROGRAM_DATA &d) {
    d.Signature1 = r.U32();
    d.Signature2 = r.U32();
    d.Version = r.U32();
    d.VendorId = r.U16();
    d.ProductId = r.U16();
    r.Raw(d.Manufacturer, sizeof d.Manufacturer);
    r.Raw(d.ManufacturerId, sizeof d.ManufacturerId);
    r.Raw(d.Description, sizeof d.Description);
    r.Raw(d.SerialNumber, sizeof d.SerialNumber);
    d.MaxPower = r.U16();
    d.SelfPowered = r.U16();
    d.RemoteWakeup = r.U16();
    d.PullDownEnable = r.U16();
}

// What follows the kind byte (and a reply's status) in each kind of
// message, field by field in order: a u32 member, the bytes that fill the
// rest of the body (at most kMaxData), the EEPROM record, or the list of
// controllers (a u8 count, at most kMaxControllers, then each one's
// description, serial, location and a u8 in use, 0 or 1).
enum class Type : uint8_t { None, Number, Bytes, Record, Controllers };

template <typename Message>
struct Field {
    Type type = Type::None;
    uint32_t Message::*number = nullptr;
    uint32_t max = UINT32_MAX;  // a Number's largest valid value
};
using In = Field<Request>;
using Out = Field<Reply>;
constexpr In kArg1{Type::Number, &Request::arg1};
constexpr In kArg2{Type::Number, &Request::arg2};

struct KindFields {
    Kind kind;
    In request[2];
    Out reply[2];
};

// ORDER Kind: row k - 1 describes kind k.
constexpr KindFields kKinds[] = {
    {Kind::List, {}, {{Type::Number, &Reply::version}, {Type::Controllers}}},
    {Kind::Open, {kArg1}, {}},
    {Kind::Close, {}, {}},
    {Kind::Read, {{Type::Number, &Request::arg1, kMaxData}}, {{Type::Bytes}}},
    {Kind::Write, {{Type::Bytes}}, {{Type::Number, &Reply::done}}},
    {Kind::Purge, {kArg1}, {}},
    {Kind::SetTimeouts, {kArg1, kArg2}, {}},
    {Kind::ResetDevice, {}, {}},
    {Kind::EeRead, {}, {{Type::Record}}},
    {Kind::EeProgram, {{Type::Record}}, {}},
};
static_assert(std::size(kKinds) == size_t(Kind::EeProgram));
constexpr bool InOrder() {
    for (size_t i = 0; i < std::size(kKinds); ++i)
        if (size_t(kKinds[i].kind) != i + 1) return false;
    return true;
}
static_assert(InOrder(), "kKinds follows the order of Kind");

const KindFields *Find(uint8_t kind) { return kind >= 1 && kind <= std::size(kKinds) ? &kKinds[kind - 1] : nullptr; }

std::span<const In> FieldsOf(const KindFields &k, const Request &) { return k.request; }
std::span<const Out> FieldsOf(const KindFields &k, const Reply &) { return k.reply; }

template <typename Message>
void Put(Writer &w, const Field<Message> &f, const Message &m) {
    switch (f.type) {
    case Type::None: break;
    case Type::Number: w.U32(m.*f.number); break;
    case Type::Bytes: w.Raw(m.data.data(), m.data.size()); break;
    case Type::Record: PutRecord(w, m.record); break;
    case Type::Controllers:
        if constexpr (std::is_same_v<Message, Reply>) {
            w.U8(uint8_t(m.controllers.size()));
            for (const ListedController &c : m.controllers) {
                w.Text(c.description);
                w.Text(c.serial);
                w.U32(c.location);
                w.U8(c.inUse ? 1 : 0);
            }
        }
        break;
    }
}

// False when the field can never be valid, whatever follows.
template <typename Message>
bool Get(Reader &r, const Field<Message> &f, Message &m) {
    switch (f.type) {
    case Type::None: break;
    case Type::Number: m.*f.number = r.U32(); return m.*f.number <= f.max;
    case Type::Bytes:
        if (r.Left() > kMaxData) return false;
        {
            const std::span<const uint8_t> rest = r.Rest();
            m.data.assign(rest.begin(), rest.end());
        }
        break;
    case Type::Record: GetRecord(r, m.record); break;
    case Type::Controllers:
        if constexpr (std::is_same_v<Message, Reply>) {
            const uint8_t count = r.U8();
            if (count > kMaxControllers) return false;
            for (uint8_t i = 0; i < count && r.Ok(); ++i) {
                ListedController c;
                c.description = r.Text();
                c.serial = r.Text();
                c.location = r.U32();
                const uint8_t inUse = r.U8();
                if (inUse > 1) return false;
                c.inUse = inUse == 1;
                m.controllers.push_back(std::move(c));
            }
        }
        break;
    }
    return true;
}

// The body of the message at the front of `bytes`, once it is all there.
Decoded Frame(std::span<const uint8_t> bytes, std::span<const uint8_t> &body, size_t &used) {
    if (bytes.size() < kLengthBytes) return Decoded::Incomplete;
    uint32_t length = 0;
    for (size_t i = 0; i < kLengthBytes; ++i) length |= uint32_t(bytes[i]) << (8 * i);
    // Checked before waiting for the body, so a length above 65541 is refused at once instead of
    // making the caller gather bytes for it.
    if (length == 0 || length > kMaxBody) return Decoded::Bad;
    // The prefix is known to be there, so the subtraction cannot wrap.
    if (bytes.size() - kLengthBytes < length) return Decoded::Incomplete;
    body = bytes.subspan(kLengthBytes, length);
    used = kLengthBytes + length;
    return Decoded::Complete;
}

// A request is its kind byte and fields; a reply its kind with kReplyBit,
// the status, then its fields.
template <typename Message>
Decoded Decode(std::span<const uint8_t> bytes, Message &message, size_t &used) {
    constexpr bool kReply = std::is_same_v<Message, Reply>;
    std::span<const uint8_t> body;
    size_t size = 0;
    if (Decoded d = Frame(bytes, body, size); d != Decoded::Complete) return d;
    Reader r(body);
    const uint8_t kind = r.U8();
    if (kReply != ((kind & kReplyBit) != 0)) return Decoded::Bad;
    const KindFields *k = Find(uint8_t(kind & ~kReplyBit));
    if (k == nullptr) return Decoded::Bad;
    // A message decoded into again keeps the room of its bytes.
    std::vector<uint8_t> data = std::move(message.data);
    message = Message{};
    message.data = std::move(data);
    message.data.clear();
    message.kind = k->kind;
    if constexpr (kReply) message.status = r.U32();
    for (const auto &f : FieldsOf(*k, message))
        if (!Get(r, f, message)) return Decoded::Bad;
    if (!r.AtEnd()) return Decoded::Bad;
    used = size;
    return Decoded::Complete;
}

template <typename Message>
void Encode(const Message &message, std::vector<uint8_t> &out) {
    constexpr bool kReply = std::is_same_v<Message, Reply>;
    Writer w(out);
    w.Message();
    w.U8(uint8_t(uint8_t(message.kind) | (kReply ? kReplyBit : 0)));
    if constexpr (kReply) w.U32(message.status);
    for (const auto &f : FieldsOf(kKinds[size_t(message.kind) - 1], message)) Put(w, f, message);
}

}  // namespace

void AppendRecord(const FT_PROGRAM_DATA &record, std::vector<uint8_t> &out) {
    Writer w(out);
    PutRecord(w, record);
}

// When this returns false, `record` may already be partly overwritten.
bool ParseRecord(std::span<const uint8_t> bytes, FT_PROGRAM_DATA &record) {
    Reader r(bytes);
    GetRecord(r, record);
    return r.AtEnd();
}

Decoded DecodeRequest(std::span<const uint8_t> bytes, Request &request, size_t &used) {
    return Decode(bytes, request, used);
}
Decoded DecodeReply(std::span<const uint8_t> bytes, Reply &reply, size_t &used) { return Decode(bytes, reply, used); }
void EncodeRequest(const Request &request, std::vector<uint8_t> &out) { Encode(request, out); }
void EncodeReply(const Reply &reply, std::vector<uint8_t> &out) { Encode(reply, out); }

}  // namespace velmo::sim
