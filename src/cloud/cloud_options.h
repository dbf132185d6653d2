#pragma once
// The command line of quibbo-cloud.
#include <string>
#include <vector>

namespace cloud {

struct CloudOptions {
    enum class Command { SERVE, BACKUP, HELP, VERSION };
    Command command = Command::SERVE;
    std::string db;
    std::string backupTarget;
    std::string host = "127.0.0.1";
    int port = 8088;
    std::string credentialFile;
    std::string certFile, keyFile;
    double ratePerSecond = 20;
    double rateBurst = 40;
    bool trustForwardedFor = false;
    int threads = 16;
    int connections = 0;         // storage connections; 0: one per thread
    int maxConnections = 20000;  // HTTP connections open at once
    std::string error;           // set when the command line cannot be used
};

CloudOptions ParseCloudOptions(const std::vector<std::string>& args);
const char* CloudUsage();

}  // namespace cloud
