#pragma once
// What the game may tell about the device it runs on: its own version, the operating
// system, the device model, an identifier of this installation and the device's own
// IPv4 address.
#include <string>

namespace engine {

class DeviceInfo {
public:
    static std::string AppVersion();
    // "Linux 6.1.0-18-amd64"
    static std::string OperatingSystem();
    // The machine's hardware name on a desktop ("x86_64").
    static std::string DeviceModel();
    // A random identifier made on first use and kept in the data directory
    // ("device_id"); it names this installation, nothing about the person.
    static std::string DeviceUniqueIdentifier();
    // The first IPv4 address the device's host name resolves to; empty when none.
    static std::string LocalIPv4();
};

}  // namespace engine
