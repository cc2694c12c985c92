// Encoding and checked decoding of the simulator's messages.
#include "sim/protocol.h"

#include <cstring>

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
    // Cannot wrap below zero, since Take moves m_at only after checking that the bytes are there.
    size_t Left() const { return m_body.size() - m_at; }
    uint8_t U8() { return uint8_t(Get(1)); }
    uint16_t U16() { return uint16_t(Get(2)); }
    uint32_t U32() { return uint32_t(Get(4)); }
    // Leaves the target untouched when too few bytes are left. Take has already moved m_at past
    // the field, hence the step back by n.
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
    // Takes everything left, so it must be the last field read. An earlier failure still shows,
    // because m_ok is not changed here.
    std::vector<uint8_t> Rest() {
        std::vector<uint8_t> rest(m_body.begin() + std::ptrdiff_t(m_at), m_body.end());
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

// Relies on the Kind values running without a gap from List to EeProgram. A kind added at the end
// needs the upper bound moved.
bool KnownKind(uint8_t kind) { return kind >= uint8_t(Kind::List) && kind <= uint8_t(Kind::EeProgram); }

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
    std::span<const uint8_t> body;
    size_t size = 0;
    if (Decoded d = Frame(bytes, body, size); d != Decoded::Complete) return d;
    Reader r(body);
    const uint8_t kind = r.U8();
    if (!KnownKind(kind)) return Decoded::Bad;
    // Resets the fields this kind does not carry. It happens before the fields are checked, so
    // `request` is only meaningful after Complete.
    request = Request{};
    request.kind = Kind(kind);
    switch (request.kind) {
    case Kind::Open:
    case Kind::Purge: request.arg1 = r.U32(); break;
    case Kind::Read:
        request.arg1 = r.U32();
        // Keeps the answer within one reply: kind, status and 65536 data bytes make exactly
        // kMaxBody.
        if (request.arg1 > kMaxData) return Decoded::Bad;
        break;
    case Kind::Write:
        // Needed besides the check in Frame: a request has no status, so the body limit alone
        // would let 65540 data bytes through.
        if (r.Left() > kMaxData) return Decoded::Bad;
        request.data = r.Rest();
        break;
    case Kind::SetTimeouts:
        request.arg1 = r.U32();
        request.arg2 = r.U32();
        break;
    case Kind::EeProgram: GetRecord(r, request.record); break;
    case Kind::List:
    case Kind::Close:
    case Kind::ResetDevice:
    case Kind::EeRead: break;
    }
    // Catches both fields cut short and bytes left over after the last one.
    if (!r.AtEnd()) return Decoded::Bad;
    used = size;
    return Decoded::Complete;
}

Decoded DecodeReply(std::span<const uint8_t> bytes, Reply &reply, size_t &used) {
    std::span<const uint8_t> body;
    size_t size = 0;
    if (Decoded d = Frame(bytes, body, size); d != Decoded::Complete) return d;
    Reader r(body);
    const uint8_t kind = r.U8();
    // A Read reply arrives as 0x84: bit 7 marks the reply and the rest is kind 4. A request's kind
    // byte, without the bit, is bad here.
    if ((kind & kReplyBit) == 0 || !KnownKind(kind & ~kReplyBit)) return Decoded::Bad;
    reply = Reply{};
    reply.kind = Kind(kind & ~kReplyBit);
    reply.status = r.U32();
    switch (reply.kind) {
    case Kind::List: {
        reply.version = r.U32();
        const uint8_t count = r.U8();
        if (count > kMaxControllers) return Decoded::Bad;
        // Stops at the first failed read instead of adding empty controllers; the AtEnd() check
        // below then refuses the reply.
        for (uint8_t i = 0; i < count && r.Ok(); ++i) {
            ListedController c;
            c.description = r.Text();
            c.serial = r.Text();
            c.location = r.U32();
            reply.controllers.push_back(std::move(c));
        }
        break;
    }
    case Kind::Read:
        if (r.Left() > kMaxData) return Decoded::Bad;
        reply.data = r.Rest();
        break;
    case Kind::Write: reply.done = r.U32(); break;
    case Kind::EeRead: GetRecord(r, reply.record); break;
    case Kind::Open:
    case Kind::Close:
    case Kind::Purge:
    case Kind::SetTimeouts:
    case Kind::ResetDevice:
    case Kind::EeProgram: break;
    }
    if (!r.AtEnd()) return Decoded::Bad;
    used = size;
    return Decoded::Complete;
}

void EncodeRequest(const Request &request, std::vector<uint8_t> &out) {
    Writer w(out);
    w.Message();
    w.U8(uint8_t(request.kind));
    switch (request.kind) {
    case Kind::Open:
    case Kind::Read:
    case Kind::Purge: w.U32(request.arg1); break;
    // No count is sent: the data runs to the end of the body, whose length gives its size.
    case Kind::Write: w.Raw(request.data.data(), request.data.size()); break;
    case Kind::SetTimeouts:
        w.U32(request.arg1);
        w.U32(request.arg2);
        break;
    case Kind::EeProgram: PutRecord(w, request.record); break;
    case Kind::List:
    case Kind::Close:
    case Kind::ResetDevice:
    case Kind::EeRead: break;
    }
}

void EncodeReply(const Reply &reply, std::vector<uint8_t> &out) {
    Writer w(out);
    w.Message();
    w.U8(uint8_t(uint8_t(reply.kind) | kReplyBit));
    w.U32(reply.status);
    switch (reply.kind) {
    case Kind::List:
        w.U32(reply.version);
        // One byte is enough as long as the caller keeps to kMaxControllers.
        w.U8(uint8_t(reply.controllers.size()));
        for (const ListedController &c : reply.controllers) {
            w.Text(c.description);
            w.Text(c.serial);
            w.U32(c.location);
        }
        break;
    case Kind::Read: w.Raw(reply.data.data(), reply.data.size()); break;
    case Kind::Write: w.U32(reply.done); break;
    case Kind::EeRead: PutRecord(w, reply.record); break;
    case Kind::Open:
    case Kind::Close:
    case Kind::Purge:
    case Kind::SetTimeouts:
    case Kind::ResetDevice:
    case Kind::EeProgram: break;
    }
}

}  // namespace velmo::sim
