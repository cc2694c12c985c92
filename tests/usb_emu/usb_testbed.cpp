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

// The host is this very process (umockdev's preload library hands its
// ioctls to a thread of it), so, like the kernel, the emulation reads and
// writes the host's usbfs structures in place while the ioctl waits. That
// keeps each ioctl one round trip to umockdev's one handler thread.
template <class T>
T *HostPointer(UMockdevIoctlData *arg) {
    // The data holds the ioctl's argument, which is itself an address in the host. Copying it out
    // with memcpy avoids any demand on the alignment of the data.
    T *pointer = nullptr;
    std::memcpy(&pointer, arg->data, sizeof pointer);
    return pointer;
}

// A URB the host submitted and has not reaped yet.
struct Urb {
    UMockdevIoctlClient *client;  // the file that submitted it
    usbdevfs_urb *urb;
    bool ready = false;
    // Follows the kernel's convention: 0 or a negative errno.
    int status = 0;
    // For a bulk OUT this is also the running count of bytes the chip has taken so far, kept from
    // one Serve to the next.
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
    ~Node() { g_object_unref(m_handler); }
    Node(const Node &) = delete;
    Node &operator=(const Node &) = delete;

    UMockdevIoctlBase *Handler() { return m_handler; }
    const std::string &Devnode() const { return m_devnode; }
    // Called from the test's side while the handler thread may be in Ioctl, hence the lock.
    // Pending URBs stay listed until their client vanishes, but the host can no longer reap them,
    // as Ioctl now answers ENODEV.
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

    // The host sees what a system call gives: 0, or -1 with errno set to the error.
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
            *HostPointer<uint32_t>(arg) = kCapabilities;
            return Done(client, 0);
        }
        case USBDEVFS_CLAIMINTERFACE:
        case USBDEVFS_RELEASEINTERFACE: {
            const unsigned interface = *HostPointer<unsigned>(arg);
            return Done(client,
                        request == USBDEVFS_CLAIMINTERFACE ? Claim(client, interface) : Release(client, interface));
        }
        case USBDEVFS_GETDRIVER:
        case USBDEVFS_IOCTL: return Done(client, ENODATA);  // no kernel driver bound
        // These succeed without touching the chip or the pending URBs.
        case USBDEVFS_SETCONFIGURATION:
        case USBDEVFS_SETINTERFACE:
        case USBDEVFS_CLEAR_HALT:
        case USBDEVFS_RESETEP:
        case USBDEVFS_RESET: return Done(client, 0);
        case USBDEVFS_SUBMITURB: return Done(client, Submit(client, arg));
        // Neither form waits here: a blocked reap would hold the handler thread that every other
        // ioctl needs.
        case USBDEVFS_REAPURB:
        case USBDEVFS_REAPURBNDELAY: return Reap(client, arg);
        case USBDEVFS_DISCARDURB: return Done(client, Discard(client, arg));
        default: return Done(client, ENOTTY);
        }
    }

    // One interface stands for one channel, so a bridge with two channels refuses interface 2.
    // Claiming again from the same file succeeds; another file gets EBUSY until the holder
    // releases the interface or vanishes.
    int Claim(UMockdevIoctlClient *client, unsigned interface) {
        if (interface >= static_cast<unsigned>(m_chip.Bridge().channels)) return EINVAL;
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
        auto *urb = HostPointer<usbdevfs_urb>(arg);
        // A bulk URB must name an endpoint that belongs to one of the chip's channels; control
        // URBs skip this test.
        const bool bulk = urb->type == USBDEVFS_URB_TYPE_BULK && m_chip.ChannelOf(urb->endpoint) >= 0;
        if (urb->type != USBDEVFS_URB_TYPE_CONTROL && !bulk) return EINVAL;
        m_urbs.push_back(Urb{client, urb});
        // A transfer the chip can complete at once is finished here, but the host learns of it
        // only through a later reap.
        Serve(m_urbs.back());
        return 0;
    }

    // Moves a URB on as far as the chip lets it.
    void Serve(Urb &u) {
        // A finished or discarded URB must not reach the chip again, or its bytes would be taken
        // twice and its status overwritten.
        if (u.ready) return;
        const usbdevfs_urb *urb = u.urb;
        auto *bytes = static_cast<uint8_t *>(urb->buffer);
        const size_t length = static_cast<size_t>(urb->buffer_length);
        if (urb->type == USBDEVFS_URB_TYPE_CONTROL) {
            // A control buffer begins with the 8-byte setup packet, and the data stage follows it
            // in the same buffer.
            if (length < 8) return Finish(u, -EINVAL, 0);
            const int n = m_chip.Control(bytes, bytes + 8);
            if (n < 0) return Finish(u, -EPIPE, 0);
            // The top bit of the first setup byte gives the direction. The reported length leaves
            // out the setup packet, so an OUT request in a 10-byte buffer reports 2.
            const bool in = bytes[0] & 0x80;
            return Finish(u, 0, in ? n : static_cast<int>(length - 8));
        }
        const int channel = m_chip.ChannelOf(urb->endpoint);
        if (urb->endpoint & 0x80) {
            const int n = m_chip.BulkIn(channel, bytes, length);
            // A negative count means there is nothing to deliver yet and the URB stays pending; a
            // count of 0 completes it as an empty transfer.
            if (n >= 0) Finish(u, 0, n);
            return;
        }
        const size_t done = static_cast<size_t>(u.actual);
        // The chip may take only part. If it takes 200 of 512 bytes, the URB stays pending and the
        // next call offers the other 312 from offset 200. A URB of length 0 finishes at once.
        u.actual += static_cast<int>(m_chip.BulkOut(channel, bytes + done, length - done));
        if (static_cast<size_t>(u.actual) == length) Finish(u, 0, u.actual);
    }

    void Finish(Urb &u, int status, int actual) {
        u.ready = true;
        u.status = status;
        u.actual = actual;
    }

    void Reap(UMockdevIoctlClient *client, UMockdevIoctlData *arg) {
        // Walks the client's URBs in the order they were submitted and gives back the first that
        // is finished. An unfinished one is passed over, so a read without data does not hold up a
        // later write.
        for (auto it = m_urbs.begin(); it != m_urbs.end(); ++it) {
            if (it->client != client) continue;
            // Apart from the first try in Submit, this is the only place where pending transfers
            // move on. Each reap of the host therefore also drives the emulation.
            Serve(*it);
            if (!it->ready) continue;
            // The results go into the host's structure before its address is handed back, since
            // the host looks at them as soon as the ioctl returns.
            it->urb->status = it->status;
            it->urb->actual_length = it->actual;
            *HostPointer<void *>(arg) = it->urb;
            m_urbs.erase(it);
            return Done(client, 0);
        }
        return Done(client, EAGAIN);
    }

    int Discard(UMockdevIoctlClient *client, UMockdevIoctlData *arg) {
        const auto *urb = HostPointer<usbdevfs_urb>(arg);
        for (Urb &u : m_urbs) {
            if (u.client != client || u.urb != urb || u.ready) continue;
            // The URB stays in the list for the host to reap, with the bytes already moved: a
            // write discarded after 200 of 512 bytes reports 200. One that has already finished is
            // not found here and keeps its own result.
            Finish(u, -ENOENT, u.actual);
            return 0;
        }
        return EINVAL;
    }

    void Vanished(UMockdevIoctlClient *client) {
        std::lock_guard lock(m_mutex);
        // These entries point into buffers of a file that is now closed, so they must not be
        // served again.
        std::erase_if(m_urbs, [client](const Urb &u) { return u.client == client; });
        for (auto it = m_claims.begin(); it != m_claims.end();) it = it->second == client ? m_claims.erase(it) : ++it;
        m_chip.SetClaimed(static_cast<int>(m_claims.size()));
    }

    BridgeChip &m_chip;
    const std::string m_devnode;
    UMockdevIoctlBase *m_handler;
    // Guards the URBs, the claims and m_gone between the handler thread and the thread that
    // unplugs.
    std::mutex m_mutex;
    std::list<Urb> m_urbs;
    std::map<unsigned, UMockdevIoctlClient *> m_claims;
    // Never goes back to false: a bridge plugged in again gets a new Node.
    bool m_gone = false;
};

struct Plugged {
    // Declared before the nodes, so destroyed after them: every Node, current or old, holds a
    // reference to this chip.
    std::unique_ptr<BridgeChip> chip;
    std::unique_ptr<Node> node;  // null while unplugged
    std::string syspath;
    std::vector<std::unique_ptr<Node>> oldNodes;  // files still open on earlier numbers
};

}  // namespace

struct UsbTestbed::Impl {
    UMockdevTestbed *testbed = umockdev_testbed_new();
    // The next free number. 1 is the root hub's and Plug starts a bus at 2; numbers are not used
    // twice.
    std::map<int, int> nextDevnum;            // per bus
    std::map<std::string, std::string> hubs;  // sysfs name -> syspath
    std::list<Plugged> bridges;

    // "1-2.3": bus 1, root port 2, hub port 3.
    static std::string SysName(uint8_t bus, const std::vector<uint8_t> &ports, size_t depth) {
        // The depth is how many ports of the path to use. For bus 1 and ports 2, 3, depth 0 gives
        // usb1, depth 1 gives 1-2 and depth 2 gives 1-2.3.
        if (depth == 0) return "usb" + std::to_string(bus);
        std::string name = std::to_string(bus) + "-" + std::to_string(ports[0]);
        for (size_t i = 1; i < depth; ++i) name += "." + std::to_string(ports[i]);
        return name;
    }

    std::string Devnode(int bus, int devnum) {
        char path[32];
        // Both numbers are padded to three digits, as in /dev/bus/usb/001/002. Add cuts them out
        // by position, at 13 and 17, so the width must not change.
        std::snprintf(path, sizeof path, "/dev/bus/usb/%03d/%03d", bus, devnum);
        return path;
    }

    std::string Add(const std::string &parent, const std::string &name, int bus, int devnum,
                    const std::vector<uint8_t> &descriptors, const std::string &extraProperties) {
        // A parent comes as a path under /sys, while the record wants it without that prefix;
        // substr(4) takes it off.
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
        // Stops before the last port, which is the bridge's own place. For bus 1 and ports 2, 3 it
        // makes usb1 and 1-2. An empty path gives an empty parent, and the bridge then goes
        // directly under /devices.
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
        const BridgeDescription &bridge = p.chip->Bridge();
        // Taken before the hubs get theirs: the first bridge on a bus becomes number 2 and a new
        // hub above it number 3. A replug comes through here too and so gets a new number and
        // node.
        const int devnum = nextDevnum[bridge.bus]++;
        p.node = std::make_unique<Node>(*p.chip, Devnode(bridge.bus, devnum));
        GError *error = nullptr;
        if (!umockdev_testbed_attach_ioctl(testbed, p.node->Devnode().c_str(), p.node->Handler(), &error)) {
            std::fprintf(stderr, "umockdev: %s\n", error->message);
            g_clear_error(&error);
        }
        const std::string parent = Parent(bridge.bus, bridge.ports);
        // Without a port path the bridge is named after its bus and number.
        const std::string name = bridge.ports.empty()
                                     ? "bridge" + std::to_string(bridge.bus) + "x" + std::to_string(devnum)
                                     : SysName(bridge.bus, bridge.ports, bridge.ports.size());
        p.syspath = Add(parent, name, bridge.bus, devnum, p.chip->Descriptors(),
                        "E: ID_VENDOR_ID=0403\nE: ID_SERIAL_SHORT=" + bridge.serial + "\n");
        // Sent last, because a listener may read the sysfs entry and open the node as soon as it
        // hears of the device.
        umockdev_testbed_uevent(testbed, p.syspath.c_str(), "add");
    }
};

UsbTestbed::UsbTestbed() : m_impl(std::make_unique<Impl>()) {}

UsbTestbed::~UsbTestbed() { g_object_unref(m_impl->testbed); }

bool UsbTestbed::Active() { return umockdev_in_mock_environment(); }

Bridge &UsbTestbed::Plug(const BridgeDescription &bridge) {
    // A bus not seen before reads as 0 from the map.
    if (m_impl->nextDevnum[bridge.bus] == 0) m_impl->nextDevnum[bridge.bus] = 2;
    Plugged &p = m_impl->bridges.emplace_back();
    p.chip = std::make_unique<BridgeChip>(bridge);
    m_impl->Attach(p);
    // The reference holds for the life of the testbed: the chip lives on the heap and entries are
    // not removed from the list, even when unplugged.
    return *p.chip;
}

void UsbTestbed::Unplug(Bridge &bridge, bool uevent) {
    for (Plugged &p : m_impl->bridges) {
        if (p.chip.get() != &bridge || !p.node) continue;
        // The order matters: ioctls fail first, then the event goes out while the device's sysfs
        // entry still exists, and only then is the entry removed.
        p.node->SetGone();
        if (uevent) umockdev_testbed_uevent(m_impl->testbed, p.syspath.c_str(), "remove");
        umockdev_testbed_remove_device(m_impl->testbed, p.syspath.c_str());
        // The node is kept because open files still send it ioctls. Moving it also empties p.node,
        // which marks the bridge as unplugged for Replug and makes a second Unplug do nothing.
        p.oldNodes.push_back(std::move(p.node));
    }
}

void UsbTestbed::Replug(Bridge &bridge) {
    for (Plugged &p : m_impl->bridges) {
        if (p.chip.get() != &bridge || p.node) continue;
        // The same chip object is started again, so the caller's Bridge reference stays valid
        // across the replug. A bridge that is still plugged in was skipped above.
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
