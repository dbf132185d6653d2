// quibbo-cloud: the cloud save service. See --help.
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <iostream>
#include <thread>

#include "cloud/cloud_options.h"
#include "cloud/cloud_service.h"
#include "cloud/sqlite_store.h"

namespace {

// Each connection is a descriptor: the soft limit is raised to the hard one, and the
// cap on connections is kept below what is left after the storage's own files.
int FitConnectionsToFileLimit(int wanted) {
    constexpr int RESERVED = 256;
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return wanted;
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    if (limit.rlim_cur == RLIM_INFINITY || static_cast<rlim_t>(wanted) + RESERVED <= limit.rlim_cur) return wanted;
    int fits = limit.rlim_cur > RESERVED * 2 ? static_cast<int>(limit.rlim_cur) - RESERVED
                                             : static_cast<int>(limit.rlim_cur / 2);
    std::cerr << "quibbo-cloud: the open-file limit is " << limit.rlim_cur << ", so at most " << fits
              << " connections are taken instead of " << wanted << " (raise LimitNOFILE)\n";
    return fits;
}

// The last line goes out only if standard output takes it within a second: a stalled
// reader does not hold up the exit.
void SayStopped() {
    const char line[] = "quibbo-cloud: stopped\n";
    pollfd out{STDOUT_FILENO, POLLOUT, 0};
    if (poll(&out, 1, 1000) == 1 && (out.revents & POLLOUT)) (void)!write(STDOUT_FILENO, line, sizeof line - 1);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace cloud;
    CloudOptions options = ParseCloudOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (options.command == CloudOptions::Command::HELP) {
        std::cout << CloudUsage();
        return 0;
    }
    if (options.command == CloudOptions::Command::VERSION) {
        std::cout << "quibbo-cloud " << QUIBBO_VERSION << "\n";
        return 0;
    }
    if (!options.error.empty()) {
        std::cerr << "quibbo-cloud: " << options.error << " (see --help)\n";
        return 2;
    }
    if (options.command == CloudOptions::Command::BACKUP) {
        try {
            BackupSqlite(options.db, options.backupTarget);
        } catch (const std::exception& e) {
            std::cerr << "quibbo-cloud: " << e.what() << "\n";
            return 1;
        }
        std::cout << "backup written to " << options.backupTarget << "\n";
        return 0;
    }

    // SIGTERM and SIGINT are taken by one thread that stops the server; every other
    // thread (the request workers included) inherits the blocked mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);
    // A file size limit makes a write fail (and the save answer 503) instead of ending
    // the service.
    signal(SIGXFSZ, SIG_IGN);

    try {
        ServiceOptions service;
        service.host = options.host;
        service.port = options.port;
        service.credential = LoadCredential(options.credentialFile);
        service.ratePerSecond = options.ratePerSecond;
        service.rateBurst = options.rateBurst;
        service.trustForwardedFor = options.trustForwardedFor;
        service.threads = options.threads;
        service.maxConnections = FitConnectionsToFileLimit(options.maxConnections);
        service.certFile = options.certFile;
        service.keyFile = options.keyFile;
        service.accessLog = &std::cout;
        service.errorLog = &std::cerr;

        auto store = OpenStore(options.db, options.connections);
        CloudService server(*store, service);
        int port = server.Bind();
        std::cout << "quibbo-cloud: " << store->EngineName() << " storage, listening on "
                  << (options.certFile.empty() ? "http" : "https") << "://" << options.host << ":" << port << std::endl;

        std::thread stopper([&] {
            int received = 0;
            sigwait(&stopSignals, &received);
            server.Stop();
        });
        try {
            server.Run();
        } catch (...) {
            pthread_kill(stopper.native_handle(), SIGTERM);
            stopper.join();
            throw;
        }
        stopper.join();
    } catch (const std::exception& e) {
        std::cerr << "quibbo-cloud: " << e.what() << std::endl;
        return 1;
    }
    SayStopped();
    // Standard output may still be stalled: nothing is left to flush that matters.
    _exit(0);
}
