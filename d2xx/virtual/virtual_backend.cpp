// The virtual controllers as hub devices. A read that asks for more bytes
// than are queued returns at once with those there are: replies are queued
// by the write that carries their read commands, so no byte can arrive while
// a read waits. In manual clock mode the device clock still moves on by the
// read time-out, as it would while a host waits for a missing answer.
#include "virtual_backend.h"
#include "controller.h"
#include "registry.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace velmo::vc {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

template <size_t N>
bool Terminated(const char (&text)[N]) {
    return std::find(text, text + N, '\0') != text + N;
}

class VirtualPort final : public hub::OpenDevice {
public:
    explicit VirtualPort(DeviceId id) : m_id(id) {}

    FT_STATUS Read(uint8_t *buffer, uint32_t bytes, uint32_t &done) override {
        WaitLatency();
        Lock lock(ModelMutex());
        done = 0;
        Controller *c = Exchange();
        if (c == nullptr) return FT_IO_ERROR;
        uint32_t limit = bytes;
        if (c->shortRead.Take()) limit = std::min(limit, c->shortReadBytes);
        done = uint32_t(std::min<size_t>(limit, c->received.size()));
        std::copy_n(c->received.begin(), done, buffer);
        c->received.erase(c->received.begin(), c->received.begin() + done);
        if (done < bytes && c->clock.Mode() == ClockMode::Manual) c->Advance(uint64_t(c->readTimeoutMs) * 1000);
        return FT_OK;
    }

    FT_STATUS Write(const uint8_t *buffer, uint32_t bytes, uint32_t &done) override {
        WaitLatency();
        Lock lock(ModelMutex());
        done = 0;
        Controller *c = Exchange();
        if (c == nullptr) return FT_IO_ERROR;
        done = bytes;
        if (c->shortWrite.Take()) done = std::min(done, c->shortWriteBytes);
        c->bus.Execute(buffer, done, c->received);
        return FT_OK;
    }

    FT_STATUS Purge(uint32_t mask) override {
        Lock lock(ModelMutex());
        Controller *c = Present();
        if (c == nullptr) return FT_IO_ERROR;
        // Writes reach the controller at once, so the transmit queue is
        // always empty.
        if (mask & FT_PURGE_RX) c->received.clear();
        return FT_OK;
    }

    // A write is taken whole at once, so only the read time-out counts.
    FT_STATUS SetTimeouts(uint32_t readMs, uint32_t) override {
        Lock lock(ModelMutex());
        Controller *c = Present();
        if (c == nullptr) return FT_IO_ERROR;
        c->readTimeoutMs = readMs;
        return FT_OK;
    }

    FT_STATUS ResetDevice() override {
        Lock lock(ModelMutex());
        Controller *c = Present();
        if (c == nullptr) return FT_IO_ERROR;
        c->received.clear();
        return FT_OK;
    }

    FT_STATUS EeRead(FT_PROGRAM_DATA &data) override {
        Lock lock(ModelMutex());
        Controller *c = Present();
        if (c == nullptr) return FT_IO_ERROR;
        data = c->eeprom;
        return FT_OK;
    }

    FT_STATUS EeProgram(const FT_PROGRAM_DATA &data) override {
        Lock lock(ModelMutex());
        Controller *c = Present();
        if (c == nullptr) return FT_IO_ERROR;
        if (data.Signature1 != 0x00000000 || data.Signature2 != 0xFFFFFFFF || !Terminated(data.Manufacturer) ||
            !Terminated(data.ManufacturerId) || !Terminated(data.Description) || !Terminated(data.SerialNumber))
            return FT_INVALID_PARAMETER;
        c->eeprom = data;
        c->info.description = data.Description;
        c->info.serial = data.SerialNumber;
        return FT_OK;
    }

    FT_STATUS Close() override {
        Lock lock(ModelMutex());
        if (Controller *c = FindController(m_id)) c->open = false;
        return FT_OK;
    }

    std::optional<hub::InjectedFault> TakeFault(Call call) override {
        Lock lock(ModelMutex());
        Controller *c = FindController(m_id);
        return c == nullptr ? std::nullopt : c->TakeStatusFault(call);
    }

    void Record(const Transfer &t) override {
        Lock lock(ModelMutex());
        if (Controller *c = FindController(m_id))
            c->log.Add(t);
        else
            hub::AddStray(t);
    }

private:
    // The controller while it is there and plugged in, its clock caught up.
    Controller *Present() {
        Controller *c = FindController(m_id);
        if (c == nullptr || c->unplugged) return nullptr;
        c->CatchUp();
        return c;
    }
    // The same for a USB exchange, which in manual mode also costs the
    // fixed device time per exchange.
    Controller *Exchange() {
        Controller *c = Present();
        if (c == nullptr) return nullptr;
        if (c->clock.Mode() == ClockMode::Manual) c->Advance(c->clock.perExchangeMicros);
        return c;
    }
    // The emulated USB latency of an exchange, spent without the model's
    // lock so that other controllers go on meanwhile.
    void WaitLatency() {
        uint64_t micros = 0;
        {
            Lock lock(ModelMutex());
            if (Controller *c = FindController(m_id)) micros = c->clock.exchangeDelayMicros;
        }
        if (micros > 0) std::this_thread::sleep_for(std::chrono::microseconds(micros));
    }

    DeviceId m_id;
};

class Backend final : public hub::Backend {
public:
    std::vector<hub::ListedDevice> Enumerate() override {
        Lock lock(ModelMutex());
        std::vector<hub::ListedDevice> listed;
        for (const auto &c : AllControllers()) {
            if (c->unplugged) continue;
            listed.push_back({c->info.description, c->info.serial, c->info.location, uint64_t(c->id)});
        }
        return listed;
    }

    FT_STATUS Open(const hub::ListedDevice &device, hub::OpenDevice *&opened) override {
        Lock lock(ModelMutex());
        opened = nullptr;
        Controller *c = FindController(DeviceId(device.key));
        if (c == nullptr || c->unplugged) return FT_DEVICE_NOT_FOUND;
        if (c->open) return FT_DEVICE_NOT_OPENED;
        c->open = true;
        c->received.clear();
        c->readTimeoutMs = kDefaultReadTimeoutMs;
        opened = new VirtualPort(c->id);
        return FT_OK;
    }

    std::optional<hub::InjectedFault> TakeFault(const hub::ListedDevice &device, Call call) override {
        Lock lock(ModelMutex());
        Controller *c = FindController(DeviceId(device.key));
        return c == nullptr ? std::nullopt : c->TakeStatusFault(call);
    }

    void Record(const hub::ListedDevice &device, const Transfer &t) override {
        Lock lock(ModelMutex());
        if (Controller *c = FindController(DeviceId(device.key))) c->log.Add(t);
    }
};

}  // namespace

hub::Backend *VirtualBackend() {
    static Backend backend;
    return &backend;
}

namespace {
const hub::Registration kRegistered(*VirtualBackend(), hub::list_order::kVirtual);
}  // namespace

}  // namespace velmo::vc
