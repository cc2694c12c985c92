// The virtual controllers as hub devices. A read that asks for more bytes
// than are queued returns at once with those there are: replies are queued
// by the write that carries their read commands, so no byte can arrive while
// a read waits. In manual clock mode the device clock still moves on by the
// read time-out, as it would while a host waits for a missing answer.
#include "virtual_backend.h"
#include "controller.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace velmo::vc {

namespace {

template <size_t N>
bool Terminated(const char (&text)[N]) {
    return std::find(text, text + N, '\0') != text + N;
}

class VirtualPort final : public hub::OpenDevice {
public:
    // Holds its controller, so that a call finds it without the list's lock.
    explicit VirtualPort(std::shared_ptr<Controller> controller) : m_controller(std::move(controller)) {}

    FT_STATUS Read(uint8_t *buffer, uint32_t bytes, uint32_t &done) override {
        WaitLatency();
        done = 0;
        HeldController c(*m_controller);
        if (!Exchange(c)) return FT_IO_ERROR;
        uint32_t limit = bytes;
        if (c->shortRead.Take()) limit = std::min(limit, c->shortReadBytes);
        done = uint32_t(c->received.Take(buffer, limit));
        if (done < bytes && c->clock.Mode() == ClockMode::Manual) c->Advance(uint64_t(c->readTimeoutMs) * 1000);
        return FT_OK;
    }

    FT_STATUS Write(const uint8_t *buffer, uint32_t bytes, uint32_t &done) override {
        WaitLatency();
        done = 0;
        HeldController c(*m_controller);
        if (!Exchange(c)) return FT_IO_ERROR;
        done = bytes;
        if (c->shortWrite.Take()) done = std::min(done, c->shortWriteBytes);
        c->bus.Execute(buffer, done, c->received);
        return FT_OK;
    }

    FT_STATUS Purge(uint32_t mask) override {
        HeldController c(*m_controller);
        if (!Present(c)) return FT_IO_ERROR;
        // Writes reach the controller at once, so the transmit queue is
        // always empty.
        if (mask & FT_PURGE_RX) c->received.clear();
        return FT_OK;
    }

    // A write is taken whole at once, so only the read time-out counts.
    FT_STATUS SetTimeouts(uint32_t readMs, uint32_t) override {
        HeldController c(*m_controller);
        if (!Present(c)) return FT_IO_ERROR;
        c->readTimeoutMs = readMs;
        return FT_OK;
    }

    FT_STATUS ResetDevice() override {
        HeldController c(*m_controller);
        if (!Present(c)) return FT_IO_ERROR;
        c->received.clear();
        return FT_OK;
    }

    FT_STATUS EeRead(FT_PROGRAM_DATA &data) override {
        HeldController c(*m_controller);
        if (!Present(c)) return FT_IO_ERROR;
        data = c->eeprom;
        return FT_OK;
    }

    FT_STATUS EeProgram(const FT_PROGRAM_DATA &data) override {
        HeldController c(*m_controller);
        if (!Present(c)) return FT_IO_ERROR;
        if (data.Signature1 != 0x00000000 || data.Signature2 != 0xFFFFFFFF || !Terminated(data.Manufacturer) ||
            !Terminated(data.ManufacturerId) || !Terminated(data.Description) || !Terminated(data.SerialNumber))
            return FT_INVALID_PARAMETER;
        c->eeprom = data;
        c->info.description = data.Description;
        c->info.serial = data.SerialNumber;
        return FT_OK;
    }

    FT_STATUS Close() override {
        if (HeldController c{*m_controller}) c->open = false;
        return FT_OK;
    }

    std::optional<hub::InjectedFault> TakeFault(Call call) override {
        HeldController c(*m_controller);
        return !c ? std::nullopt : c->TakeStatusFault(call);
    }

    // Read without the controller's lock; a log turned off meanwhile drops
    // the record.
    bool KeepsRecords() const override { return m_controller->log.On() || m_controller->removed; }
    void Record(const Transfer &t) override {
        if (HeldController c{*m_controller})
            c->log.Add(t);
        else
            AddStray(t);
    }

private:
    // Whether the controller is there and plugged in; its clock catches up.
    static bool Present(HeldController &c) {
        if (!c || c->unplugged) return false;
        c->CatchUp();
        return true;
    }
    // The same for a USB exchange, which in manual mode also costs the
    // fixed device time per exchange.
    static bool Exchange(HeldController &c) {
        if (!Present(c)) return false;
        if (c->clock.Mode() == ClockMode::Manual) c->Advance(c->clock.perExchangeMicros);
        return true;
    }
    // The emulated USB latency of an exchange, spent without the
    // controller's lock, so that the control API goes on meanwhile.
    void WaitLatency() {
        const uint64_t micros = m_controller->clock.exchangeDelayMicros.load(std::memory_order_relaxed);
        if (micros > 0) std::this_thread::sleep_for(std::chrono::microseconds(micros));
    }

    std::shared_ptr<Controller> m_controller;
};

class Backend final : public hub::Backend {
public:
    std::vector<hub::ListedDevice> Enumerate() override {
        std::vector<hub::ListedDevice> listed;
        for (auto &controller : ControllersNow()) {
            HeldController c(std::move(controller));
            if (!c || c->unplugged) continue;
            listed.push_back(
                {c->info.description, c->info.serial, c->info.location, uint64_t(c->id), false, "this process"});
        }
        return listed;
    }

    const char *DeviceKind() const override { return "virtual"; }

    FT_STATUS Open(const hub::ListedDevice &device, hub::OpenDevice *&opened) override {
        opened = nullptr;
        HeldController c(DeviceId(device.key));
        if (!c || c->unplugged) return FT_DEVICE_NOT_FOUND;
        if (c->open) return FT_DEVICE_NOT_OPENED;
        c->open = true;
        c->received.clear();
        c->readTimeoutMs = kDefaultReadTimeoutMs;
        opened = new VirtualPort(c.Shared());
        return FT_OK;
    }

    std::optional<hub::InjectedFault> TakeFault(const hub::ListedDevice &device, Call call) override {
        HeldController c(DeviceId(device.key));
        return !c ? std::nullopt : c->TakeStatusFault(call);
    }

    void Record(const hub::ListedDevice &device, const Transfer &t) override {
        if (HeldController c{DeviceId(device.key)}) c->log.Add(t);
    }

    void RecordStray(const Transfer &t) override { AddStray(t); }
};

}  // namespace

hub::Backend *VirtualBackend() {
    static Backend backend;
    return &backend;
}

const hub::Registration kRegistered(*VirtualBackend(), hub::list_order::kVirtual);

}  // namespace velmo::vc
