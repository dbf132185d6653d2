// quibbo-cloud: the cloud save service. See --help.
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <thread>

#include "cloud/cloud_options.h"
#include "cloud/cloud_service.h"
#include "cloud/sqlite_store.h"

// Runs the program from arguments to exit code: help and backup finish at once, anything else
// serves until a stop signal. Exit code 2 means bad arguments, 1 a failure while working, 0 a
// normal end. When serving, the signal mask is set first, then the credential is loaded, the store
// opened and the port bound, so a failure in any of these ends the start before a request is
// served. Run then blocks the main thread while a second one waits for the signal.
int main(int argc, char** argv) {
    using namespace cloud;
    CloudOptions options = ParseCloudOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (options.command == CloudOptions::Command::HELP) {
        std::cout << CloudUsage();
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
    // Must come before any thread is created: a thread with these signals unblocked could receive
    // SIGTERM and end the process by its default action.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the client has closed would otherwise raise SIGPIPE, which ends the
    // process by default.
    signal(SIGPIPE, SIG_IGN);

    try {
        ServiceOptions service;
        service.host = options.host;
        service.port = options.port;
        service.credential = LoadCredential(options.credentialFile);
        service.ratePerSecond = options.ratePerSecond;
        service.rateBurst = options.rateBurst;
        service.trustForwardedFor = options.trustForwardedFor;
        service.threads = options.threads;
        service.certFile = options.certFile;
        service.keyFile = options.keyFile;
        service.accessLog = &std::cout;
        service.errorLog = &std::cerr;

        // Declared before the server, which keeps a reference to it, so it is destroyed after the
        // server.
        auto store = OpenStore(options.db, options.connections);
        CloudService server(*store, service);
        int port = server.Bind();
        std::cout << "quibbo-cloud: " << store->EngineName() << " storage, listening on "
                  << (options.certFile.empty() ? "http" : "https") << "://" << options.host << ":" << port << std::endl;

        std::atomic<bool> stopping = false, ended = false;
        std::thread stopper([&] {
            int received = 0;
            sigwait(&stopSignals, &received);
            stopping = true;
            // A signal that lands before the server is running is not lost: ask again
            // until it has stopped.
            while (!ended) {
                server.Stop();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        server.Run();
        ended = true;
        // When Run returned without a signal, the stopper still sits in sigwait and join would
        // hang; this signal wakes it, and `ended` is already true, so its loop does not run.
        if (!stopping) pthread_kill(stopper.native_handle(), SIGTERM);
        stopper.join();
        std::cout << "quibbo-cloud: stopped" << std::endl;
    } catch (const std::exception& e) {
        std::cerr << "quibbo-cloud: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
