// The usbfs side of the emulated bridges: sysfs records for the bridges and
// the hubs on their port paths, and the ioctls of their device nodes.
#include "usb_testbed.h"

#include "bridge_chip.h"
#include "usb_descriptors.h"

#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>
#include <umockdev.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <list>
#include <map>
#include <mutex>
#include <set>

namespace velmo::usbemu {
namespace {

constexpr uint32_t kCapabilities = USBDEVFS_CAP_BULK_SCATTER_GATHER | USBDEVFS_CAP_NO_PACKET_SIZE_LIM |
                                   USBDEVFS_CAP_ZERO_PACKET | USBDEVFS_CAP_REAP_AFTER_DISCONNECT;

std::string Hex(const std::vector<uint8_t> &bytes) {
    std::string text;
    char two[3];
    for (uint8_t b : bytes) {
        std::snprintf(two, sizeof two, "%02x", b);
        text += two;
    }
    return text;
}

// A URB the host submitted and has not reaped yet.
struct Urb {
    UMockdevIoctlClient *client;  // the file that submitted it
    UMockdevIoctlData *urb;       // the usbfs_urb, then its buffer
    UMockdevIoctlData *buffer;
    unsigned long address;  // of the urb in the host
    bool ready = false;
    int status = 0;
    int actual = 0;
};

// One device node: a bridge under one device number.
class Node {
public:
    Node(BridgeChip &chip, std::string devnode) : m_chip(chip), m_devnode(std::move(devnode)) {
        m_handler = umockdev_ioctl_base_new();
        g_signal_connect(m_handler, "handle-ioctl", G_CALLBACK(&Node::OnIoctl), this);
        g_signal_connect(m_handler, "client-vanished", G_CALLBACK(&Node::OnVanished), this);
    }
    ~Node() {
        for (Urb &u : m_urbs) Drop(u);
        g_object_unref(m_handler);
    }
    Node(const Node &) = delete;
    Node &operator=(const Node &) = delete;

    UMockdevIoctlBase *Handler() { return m_handler; }
    const std::string &Devnode() const { return m_devnode; }
    void SetGone() {
        std::lock_guard lock(m_mutex);
        m_gone = true;
        m_claims.clear();
        m_chip.SetClaimed(0);
    }

private:
    static gboolean OnIoctl(UMockdevIoctlBase *, UMockdevIoctlClient *client, gpointer self) {
        static_cast<Node *>(self)->Ioctl(client);
        return TRUE;
    }
    static void OnVanished(UMockdevIoctlBase *, UMockdevIoctlClient *client, gpointer self) {
        static_cast<Node *>(self)->Vanished(client);
    }

    static void Done(UMockdevIoctlClient *client, int error) {
        umockdev_ioctl_client_complete(client, error == 0 ? 0 : -1, error);
    }

    void Ioctl(UMockdevIoctlClient *client) {
        std::lock_guard lock(m_mutex);
        const unsigned long request = umockdev_ioctl_client_get_request(client);
        UMockdevIoctlData *arg = umockdev_ioctl_client_get_arg(client);
        if (m_gone && request != USBDEVFS_GET_CAPABILITIES) return Done(client, ENODEV);
        switch (request) {
        case USBDEVFS_GET_CAPABILITIES: {
            uint32_t caps = kCapabilities;
            UMockdevIoctlData *to = Pointee(arg, sizeof caps);
            if (to == nullptr) return Done(client, EFAULT);
            umockdev_ioctl_data_update(to, 0, reinterpret_cast<guint8 *>(&caps), sizeof caps);
            g_object_unref(to);
            return Done(client, 0);
        }
        case USBDEVFS_CLAIMINTERFACE:
        case USBDEVFS_RELEASEINTERFACE: {
            unsigned interface = 0;
            UMockdevIoctlData *from = Pointee(arg, sizeof interface);
            if (from == nullptr) return Done(client, EFAULT);
            std::memcpy(&interface, from->data, sizeof interface);
            g_object_unref(from);
            return Done(client,
                        request == USBDEVFS_CLAIMINTERFACE ? Claim(client, interface) : Release(client, interface));
        }
        case USBDEVFS_GETDRIVER:
        case USBDEVFS_IOCTL: return Done(client, ENODATA);  // no kernel driver bound
        case USBDEVFS_SETCONFIGURATION:
        case USBDEVFS_SETINTERFACE:
        case USBDEVFS_CLEAR_HALT:
        case USBDEVFS_RESETEP:
        case USBDEVFS_RESET: return Done(client, 0);
        case USBDEVFS_SUBMITURB: return Done(client, Submit(client, arg));
        case USBDEVFS_REAPURB:
        case USBDEVFS_REAPURBNDELAY: return Reap(client, arg);
        case USBDEVFS_DISCARDURB: return Done(client, Discard(client, arg));
        default: return Done(client, ENOTTY);
        }
    }

    // The argument of an ioctl is the host's pointer; this is what it points to.
    static UMockdevIoctlData *Pointee(UMockdevIoctlData *arg, size_t bytes) {
        GError *error = nullptr;
        UMockdevIoctlData *data = umockdev_ioctl_data_resolve(arg, 0, bytes, &error);
        g_clear_error(&error);
        return data;
    }

    int Claim(UMockdevIoctlClient *client, unsigned interface) {
        if (interface >= static_cast<unsigned>(m_chip.Spec().channels)) return EINVAL;
        const auto it = m_claims.find(interface);
        if (it != m_claims.end() && it->second != client) return EBUSY;
        m_claims[interface] = client;
        m_chip.SetClaimed(static_cast<int>(m_claims.size()));
        return 0;
    }

    int Release(UMockdevIoctlClient *client, unsigned interface) {
        const auto it = m_claims.find(interface);
        if (it == m_claims.end() || it->second != client) return EINVAL;
        m_claims.erase(it);
        m_chip.SetClaimed(static_cast<int>(m_claims.size()));
        return 0;
    }

    int Submit(UMockdevIoctlClient *client, UMockdevIoctlData *arg) {
        UMockdevIoctlData *urbData = Pointee(arg, sizeof(usbdevfs_urb));
        if (urbData == nullptr) return EFAULT;
        GError *error = nullptr;
        auto *urb = reinterpret_cast<usbdevfs_urb *>(urbData->data);
        UMockdevIoctlData *buffer = nullptr;
        if (urb->buffer_length > 0) {
            buffer = umockdev_ioctl_data_resolve(urbData, offsetof(usbdevfs_urb, buffer),
                                                 static_cast<gsize>(urb->buffer_length), &error);
            if (buffer == nullptr) {
                g_clear_error(&error);
                g_object_unref(urbData);
                return EFAULT;
            }
        }
        Urb u{client, urbData, buffer, 0};
        std::memcpy(&u.address, arg->data, sizeof u.address);
        const bool bulk = urb->type == USBDEVFS_URB_TYPE_BULK && m_chip.ChannelOf(urb->endpoint) >= 0;
        if (urb->type != USBDEVFS_URB_TYPE_CONTROL && !bulk) {
            Drop(u);
            return EINVAL;
        }
        m_urbs.push_back(u);
        Serve(m_urbs.back());
        return 0;
    }

    // Moves a URB on as far as the chip lets it.
    void Serve(Urb &u) {
        if (u.ready) return;
        const auto *urb = reinterpret_cast<const usbdevfs_urb *>(u.urb->data);
        uint8_t *bytes = u.buffer ? u.buffer->data : nullptr;
        const size_t length = static_cast<size_t>(urb->buffer_length);
        if (urb->type == USBDEVFS_URB_TYPE_CONTROL) {
            if (length < 8) return Finish(u, -EINVAL, 0);
            const int n = m_chip.Control(bytes, bytes + 8);
            if (n < 0) return Finish(u, -EPIPE, 0);
            const bool in = bytes[0] & 0x80;
            return Finish(u, 0, in ? n : static_cast<int>(length - 8));
        }
        const int channel = m_chip.ChannelOf(urb->endpoint);
        if (urb->endpoint & 0x80) {
            const int n = m_chip.BulkIn(channel, bytes, length);
            if (n >= 0) Finish(u, 0, n);
            return;
        }
        const size_t done = static_cast<size_t>(u.actual);
        u.actual += static_cast<int>(m_chip.BulkOut(channel, bytes + done, length - done));
        if (static_cast<size_t>(u.actual) == length) Finish(u, 0, u.actual);
    }

    void Finish(Urb &u, int status, int actual) {
        u.ready = true;
        u.status = status;
        u.actual = actual;
    }

    void Reap(UMockdevIoctlClient *client, UMockdevIoctlData *arg) {
        for (auto it = m_urbs.begin(); it != m_urbs.end(); ++it) {
            if (it->client != client) continue;
            Serve(*it);
            if (!it->ready) continue;
            Urb u = *it;
            m_urbs.erase(it);
            auto *urb = reinterpret_cast<usbdevfs_urb *>(u.urb->data);
            urb->status = u.status;
            urb->actual_length = u.actual;
            // The buffer and the urb go back to the host with the reap.
            if (u.buffer) umockdev_ioctl_data_update(u.buffer, 0, u.buffer->data, u.buffer->data_len);
            umockdev_ioctl_data_update(u.urb, 0, u.urb->data, u.urb->data_len);
            UMockdevIoctlData *to = Pointee(arg, sizeof(void *));
            if (to != nullptr) {
                umockdev_ioctl_data_set_ptr(to, 0, u.urb);
                g_object_unref(to);
            }
            Drop(u);
            return Done(client, to != nullptr ? 0 : EFAULT);
        }
        return Done(client, EAGAIN);
    }

    int Discard(UMockdevIoctlClient *client, UMockdevIoctlData *arg) {
        unsigned long address = 0;
        std::memcpy(&address, arg->data, std::min<size_t>(sizeof address, static_cast<size_t>(arg->data_len)));
        for (Urb &u : m_urbs) {
            if (u.client != client || u.address != address || u.ready) continue;
            Finish(u, -ENOENT, u.actual);
            return 0;
        }
        return EINVAL;
    }

    void Vanished(UMockdevIoctlClient *client) {
        std::lock_guard lock(m_mutex);
        for (auto it = m_urbs.begin(); it != m_urbs.end();) {
            if (it->client == client) {
                Drop(*it);
                it = m_urbs.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = m_claims.begin(); it != m_claims.end();) it = it->second == client ? m_claims.erase(it) : ++it;
        m_chip.SetClaimed(static_cast<int>(m_claims.size()));
    }

    static void Drop(Urb &u) {
        if (u.buffer) g_object_unref(u.buffer);
        if (u.urb) g_object_unref(u.urb);
        u.buffer = u.urb = nullptr;
    }

    BridgeChip &m_chip;
    const std::string m_devnode;
    UMockdevIoctlBase *m_handler;
    std::mutex m_mutex;
    std::list<Urb> m_urbs;
    std::map<unsigned, UMockdevIoctlClient *> m_claims;
    bool m_gone = false;
};

struct Plugged {
    std::unique_ptr<BridgeChip> chip;
    std::unique_ptr<Node> node;  // null while unplugged
    std::string syspath;
    std::vector<std::unique_ptr<Node>> oldNodes;  // files still open on earlier numbers
};

}  // namespace

struct UsbTestbed::Impl {
    UMockdevTestbed *testbed = umockdev_testbed_new();
    std::map<int, int> nextDevnum;            // per bus
    std::map<std::string, std::string> hubs;  // sysfs name -> syspath
    std::list<Plugged> bridges;

    // "1-2.3": bus 1, root port 2, hub port 3.
    static std::string SysName(uint8_t bus, const std::vector<uint8_t> &ports, size_t depth) {
        if (depth == 0) return "usb" + std::to_string(bus);
        std::string name = std::to_string(bus) + "-" + std::to_string(ports[0]);
        for (size_t i = 1; i < depth; ++i) name += "." + std::to_string(ports[i]);
        return name;
    }

    std::string Devnode(int bus, int devnum) {
        char path[32];
        std::snprintf(path, sizeof path, "/dev/bus/usb/%03d/%03d", bus, devnum);
        return path;
    }

    std::string Add(const std::string &parent, const std::string &name, int bus, int devnum,
                    const std::vector<uint8_t> &descriptors, const std::string &extraProperties) {
        const std::string syspath = (parent.empty() ? "/devices" : parent.substr(4)) + "/" + name;
        const std::string node = Devnode(bus, devnum);
        std::string record = "P: " + syspath + "\nN: " + node.substr(5) +
                             "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nE: DEVNAME=" + node +
                             "\nE: BUSNUM=" + node.substr(13, 3) + "\nE: DEVNUM=" + node.substr(17, 3) + "\n" +
                             extraProperties + "A: busnum=" + std::to_string(bus) +
                             "\nA: devnum=" + std::to_string(devnum) + "\nA: speed=480\nA: bConfigurationValue=1\n" +
                             "H: descriptors=" + Hex(descriptors) + "\n";
        GError *error = nullptr;
        if (!umockdev_testbed_add_from_string(testbed, record.c_str(), &error)) {
            std::fprintf(stderr, "umockdev: %s\n", error->message);
            g_clear_error(&error);
        }
        return "/sys" + syspath;
    }

    // The root hub and the hubs above a port path, made once.
    std::string Parent(uint8_t bus, const std::vector<uint8_t> &ports) {
        std::string parent;
        for (size_t depth = 0; depth < ports.size(); ++depth) {
            const std::string name = SysName(bus, ports, depth);
            auto it = hubs.find(name);
            if (it == hubs.end()) {
                const int devnum = depth == 0 ? 1 : nextDevnum[bus]++;
                it = hubs.emplace(name, Add(parent, name, bus, devnum, HubDescriptors(), "")).first;
            }
            parent = it->second;
        }
        return parent;
    }

    void Attach(Plugged &p) {
        const BridgeSpec &spec = p.chip->Spec();
        const int devnum = nextDevnum[spec.bus]++;
        p.node = std::make_unique<Node>(*p.chip, Devnode(spec.bus, devnum));
        GError *error = nullptr;
        if (!umockdev_testbed_attach_ioctl(testbed, p.node->Devnode().c_str(), p.node->Handler(), &error)) {
            std::fprintf(stderr, "umockdev: %s\n", error->message);
            g_clear_error(&error);
        }
        const std::string parent = Parent(spec.bus, spec.ports);
        // Without a port path the bridge is named after its bus and number.
        const std::string name = spec.ports.empty() ? "bridge" + std::to_string(spec.bus) + "x" + std::to_string(devnum)
                                                    : SysName(spec.bus, spec.ports, spec.ports.size());
        p.syspath = Add(parent, name, spec.bus, devnum, p.chip->Descriptors(),
                        "E: ID_VENDOR_ID=0403\nE: ID_SERIAL_SHORT=" + spec.serial + "\n");
        umockdev_testbed_uevent(testbed, p.syspath.c_str(), "add");
    }
};

UsbTestbed::UsbTestbed() : m_impl(std::make_unique<Impl>()) {}

UsbTestbed::~UsbTestbed() { g_object_unref(m_impl->testbed); }

bool UsbTestbed::Active() { return umockdev_in_mock_environment(); }

Bridge &UsbTestbed::Plug(const BridgeSpec &spec) {
    if (m_impl->nextDevnum[spec.bus] == 0) m_impl->nextDevnum[spec.bus] = 2;
    Plugged &p = m_impl->bridges.emplace_back();
    p.chip = std::make_unique<BridgeChip>(spec);
    m_impl->Attach(p);
    return *p.chip;
}

void UsbTestbed::Unplug(Bridge &bridge, bool uevent) {
    for (Plugged &p : m_impl->bridges) {
        if (p.chip.get() != &bridge || !p.node) continue;
        p.node->SetGone();
        if (uevent) umockdev_testbed_uevent(m_impl->testbed, p.syspath.c_str(), "remove");
        umockdev_testbed_remove_device(m_impl->testbed, p.syspath.c_str());
        p.oldNodes.push_back(std::move(p.node));
    }
}

void UsbTestbed::Replug(Bridge &bridge) {
    for (Plugged &p : m_impl->bridges) {
        if (p.chip.get() != &bridge || p.node) continue;
        p.chip->PowerOn();
        m_impl->Attach(p);
    }
}

UsbTestbed &Testbed() {
    // Made before the first FT_* call, so destroyed after the d2xx layer's
    // own statics.
    static UsbTestbed testbed;
    return testbed;
}

}  // namespace velmo::usbemu
