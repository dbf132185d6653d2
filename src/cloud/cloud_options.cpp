/*
 * Turns the command-line words into a CloudOptions, or into one whose error says why they cannot
 * be used. Words are read left to right: switches are handled in place, while an option with a
 * value is looked up in a table of setters that check the value and write it straight into the
 * result. Checks that involve several options wait until all words are read, so the options may
 * come in any order.
 */
#include "cloud/cloud_options.h"

#include <charconv>
#include <functional>
#include <map>

namespace cloud {

namespace {

template <typename T>
bool ParseNumber(const std::string& text, T min, T max, T& out) {
    T value{};
    // from_chars takes no leading space or plus sign and reports overflow through ec. Since it
    // stops quietly at the first character it cannot use, the end is compared too: "80x" is
    // refused, not read as 80. On failure out keeps its earlier value.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) return false;
    out = value;
    return true;
}

}  // namespace

// Returns a string literal, so the caller frees nothing. The defaults quoted here are written by
// hand and must follow the initialisers in CloudOptions.
const char* CloudUsage() {
    return "usage: quibbo-cloud --db FILE|postgresql://... [options]\n"
           "       quibbo-cloud backup --db FILE --to FILE\n"
           "\n"
           "The cloud save service of quibbo: POST /saveData, /getData, /deleteData; GET /health.\n"
           "The credential the game sends (\"Authorization: Basic <credential>\") is read from\n"
           "the environment variable QUIBBO_CLOUD_CREDENTIAL or from --credential-file.\n"
           "\n"
           "  --db FILE               SQLite file (created when absent), the default engine\n"
           "  --db postgresql://...   PostgreSQL (libpq URI; keep the password in PGPASSWORD or ~/.pgpass)\n"
           "  --host ADDR             address to listen on (default 127.0.0.1)\n"
           "  --port N                port (default 8088; 0 picks a free one)\n"
           "  --credential-file FILE  read the credential from the first line of FILE\n"
           "  --cert FILE --key FILE  serve HTTPS with this PEM certificate and key\n"
           "  --rate N                requests per second allowed per client (default 20; 0: no limit)\n"
           "  --burst N               requests a client may send at once (default 40)\n"
           "  --trust-forwarded-for   take the client from X-Forwarded-For (only behind your own proxy)\n"
           "  --threads N             storage calls at once (default 16)\n"
           "  --connections N         storage connections (default: as many as threads)\n"
           "  --max-connections N     open connections at most (default 20000; kept within the open-file limit)\n"
           "  --help                  this text\n"
           "  --version               the program's version\n"
           "\n"
           "backup copies a live SQLite database with SQLite's online backup into --to, which\n"
           "must not be the database or one of its files.\n"
           "SIGTERM or SIGINT stops the service: requests under way get two seconds to finish.\n"
           "Exit status: 0 stopped cleanly (or help, version, a backup written), 1 cannot start or\n"
           "the backup failed, 2 a bad command line.\n";
}

CloudOptions ParseCloudOptions(const std::vector<std::string>& args) {
    CloudOptions o;
    size_t i = 0;
    // Only the first word can choose the backup command; i then starts past it so the loop does
    // not see it as a stray argument.
    if (!args.empty() && args[0] == "backup") {
        o.command = CloudOptions::Command::BACKUP;
        i = 1;
    }
    auto fail = [&](const std::string& message) {
        o.error = message;
        return o;
    };
    using Setter = std::function<bool(const std::string&)>;
    auto text = [](std::string& field) -> Setter {
        // The setter keeps a reference to a field of o, so it must not outlive this call. An
        // option given twice keeps its last value.
        return [&field](const std::string& v) {
            field = v;
            return !v.empty();
        };
    };
    // The limits must have the field's own type, as ParseNumber deduces a single T from all of
    // them; that is why the rate limits are written 0.0 and 1.0.
    auto number = [](auto& field, auto min, auto max) -> Setter {
        return [&field, min, max](const std::string& v) { return ParseNumber(v, min, max, field); };
    };
    // Every option listed here takes exactly one value, in the next word. Switches without a value
    // are handled in the loop instead.
    std::map<std::string, Setter> valued = {
        {"--db", text(o.db)},
        {"--to", text(o.backupTarget)},
        {"--host", text(o.host)},
        {"--port", number(o.port, 0, 65535)},
        {"--credential-file", text(o.credentialFile)},
        {"--cert", text(o.certFile)},
        {"--key", text(o.keyFile)},
        {"--rate", number(o.ratePerSecond, 0.0, 1e9)},
        {"--burst", number(o.rateBurst, 1.0, 1e9)},
        {"--threads", number(o.threads, 1, 1024)},
        {"--connections", number(o.connections, 1, 1024)},
        {"--max-connections", number(o.maxConnections, 1, 1000000)},
    };
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Returns at once, before the checks at the end, so help works without --db. An error in
        // an earlier word still comes first.
        if (arg == "--help" || arg == "-h") {
            o.command = CloudOptions::Command::HELP;
            return o;
        }
        if (arg == "--version") {
            o.command = CloudOptions::Command::VERSION;
            return o;
        }
        if (arg == "--trust-forwarded-for") {
            o.trustForwardedFor = true;
            continue;
        }
        // Matches the bare word and the "=" form but not --credential-file, which goes on to the
        // table. The message repeats nothing of what was typed.
        if (arg == "--credential" || arg.rfind("--credential=", 0) == 0)
            return fail(
                "the credential is never taken from the command line: set QUIBBO_CLOUD_CREDENTIAL or use "
                "--credential-file");
        // The whole word must match, so "--port=80" is not found and is reported as unknown option
        // "--port".
        auto it = valued.find(arg);
        // What follows an '=' (or a word that is no option) may be a secret typed in the
        // wrong place: the message names the option only.
        if (it == valued.end())
            return fail(arg.rfind('-', 0) == 0 ? "unknown option " + arg.substr(0, arg.find('='))
                                               : std::string("an argument that is not an option"));
        if (i + 1 >= args.size()) return fail(arg + " needs a value");
        // Steps over the value as well, so the loop goes on with the next option. The word is
        // taken as the value even if it starts with a dash.
        if (!it->second(args[++i])) return fail("bad value for " + arg + ": " + args[i]);
    }
    if (o.db.empty()) return fail("--db is required");
    if (o.command == CloudOptions::Command::BACKUP) {
        if (o.backupTarget.empty()) return fail("backup needs --to FILE");
        if (o.db.rfind("postgres", 0) == 0) return fail("backup copies a SQLite file; back PostgreSQL up with pg_dump");
    }
    // True when just one of the two is given; both or neither pass.
    if (o.certFile.empty() != o.keyFile.empty()) return fail("HTTPS needs both --cert and --key");
    // The table refuses 0 for --connections, so 0 here means the option was not given. It is
    // resolved after the loop because --threads may come later: "--threads 8" alone ends with 8
    // connections.
    if (o.connections == 0) o.connections = o.threads;
    return o;
}

}  // namespace cloud
