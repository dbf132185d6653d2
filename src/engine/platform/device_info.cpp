/*
 * Reports the app version, facts about the system and machine, an identifier for the installation
 * and an IPv4 address found through the host's name. Failed system queries give "unknown" or an
 * empty string. Only the identifier is stored: it is read from the data directory, or made and
 * written there.
 */
#include "engine/platform/device_info.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <random>

#include "engine/io/atomic_file.h"
#include "engine/io/data_dir.h"
#include "engine/platform/log.h"

#ifndef QUIBBO_VERSION
#define QUIBBO_VERSION "0.0.0"
#endif

namespace engine {

std::string DeviceInfo::AppVersion() { return QUIBBO_VERSION; }

std::string DeviceInfo::OperatingSystem() {
    utsname name{};
    if (uname(&name) != 0) return "unknown";
    return std::string(name.sysname) + " " + name.release;
}

std::string DeviceInfo::DeviceModel() {
    utsname name{};
    if (uname(&name) != 0) return "unknown";
    return name.machine;
}

std::string DeviceInfo::DeviceUniqueIdentifier() {
    const std::string path = DataPath("device_id");
    // The stored text must be exactly 32 lower-case hex digits; 31 digits, or an upper-case "A"
    // among them, lead to a new identifier.
    if (auto stored = ReadFile(path);
        stored && stored->size() == 32 && stored->find_first_not_of("0123456789abcdef") == std::string::npos)
        return *stored;
    std::random_device random;
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) id += hex[random() % 16];
    // Made again whenever it is missing or unreadable, so it needs no sync of its own.
    if (!WriteFileUnsynced(path, id)) Log::Error("device: the installation's identifier could not be kept");
    return id;
}

std::string DeviceInfo::LocalIPv4() {
    char host[256] = {};
    // Leaving out the last byte keeps its zero, so the name is terminated even if it was cut
    // short.
    if (gethostname(host, sizeof host - 1) != 0) return "";
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) != 0 || !found) return "";
    std::string text;
    for (addrinfo* a = found; a && text.empty(); a = a->ai_next) {
        if (a->ai_family != AF_INET) continue;
        char buffer[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, buffer, sizeof buffer)) text = buffer;
    }
    freeaddrinfo(found);
    return text;
}

}  // namespace engine
