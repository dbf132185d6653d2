#include "app/app.h"

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <system_error>
#include <vector>

#include "app/data_folder.h"
#include "app/page_bridge.h"
#include "app/sample_scene.h"
#include "app/script.h"
#include "app/script_nodes.h"
#include "engine/audio/audio.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/io/assets_dir.h"
#include "engine/io/atomic_file.h"
#include "engine/io/data_dir.h"
#include "engine/io/save_writer.h"
#include "engine/net/http.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/platform/settings.h"
#include "engine/text/utf8.h"
#include "engine/ui/input.h"

namespace app {

namespace fs = std::filesystem;
using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// How long the last cloud saves may take to leave once the game is closed.
constexpr double kRequestGraceSeconds = 3;
// A headless run that a script or the bot drives is capped at this much game time, so
// a stuck bot still ends.
constexpr double kMaxHeadlessSeconds = 60.0 * 60 * 4;

// Follows the Linux link to the running program. If the link cannot be read, "." makes the asset
// search start from the working folder.
std::string ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

// --assets, else the build folder's link next to the program, else the installed
// layout (bin/../share/quibbo), else the working folder.
std::string FindAssets(const Options& o) {
    if (!o.assetsDir.empty()) return o.assetsDir;
    const std::string exe = ExecutableDir();
    // A folder is taken only when fonts is found inside it, so a bare assets folder beside the
    // program does not hide the installed one.
    for (const std::string& dir : {exe + "/assets", exe + "/../share/quibbo", std::string("assets")})
        if (FileExists(dir + "/fonts")) return fs::path(dir).lexically_normal().string();
    return "assets";
}

// Executes script commands between frames.
class ScriptRunner {
public:
    // Owns the commands but keeps references to all the rest, so the scene, backend, hooks and
    // streams have to outlive the runner.
    ScriptRunner(std::vector<ScriptCommand> commands, Scene& scene, SdlBackend& backend, const GameHooks& hooks,
                 std::ostream& out, std::ostream& err)
        : _cmds(std::move(commands)), _scene(scene), _backend(backend), _hooks(hooks), _out(out), _err(err) {}

    // Runs commands until one has to wait for frames. False once the script is over.
    bool Advance(float dt) {
        if (_waitLeft > 0) {
            _waitLeft -= dt;
            if (_waitLeft > 1e-6) return Pause();
        }
        if (_waitingFor) {
            Node* n = _scene.Find(_waitingFor->arg);
            if (!n || !n->ActiveInHierarchy()) {
                _waitedFor += dt;
                if (_waitedFor < kWaitForLimit) return true;
                return Fail(*_waitingFor, "still no active node " + _waitingFor->arg);
            }
            _waitingFor = nullptr;
        }
        while (_next < _cmds.size()) {
            const ScriptCommand& c = _cmds[_next++];
            switch (c.kind) {
                case ScriptCommand::Wait:
                    _waitLeft = c.seconds;
                    if (_waitLeft > 1e-6) return Pause();
                    break;
                case ScriptCommand::WaitFor: {
                    Node* n = _scene.Find(c.arg);
                    if (n && n->ActiveInHierarchy()) break;
                    _waitingFor = &c;
                    _waitedFor = 0;
                    return true;
                }
                case ScriptCommand::Tap: {
                    Node* n = _scene.Find(c.arg);
                    if (!n) return Fail(c, "no node " + c.arg);
                    if (!n->ActiveInHierarchy()) return Fail(c, "node is not active: " + c.arg);
                    if (!OnScreen(*n)) return Fail(c, "node is off the screen: " + c.arg);
                    Input::Tap(_scene, n->WorldRect().Center());
                    break;
                }
                case ScriptCommand::Nodes:
                    ListNodes(_scene, _out);
                    break;
                case ScriptCommand::Key:
                    _backend.PressKey(c.arg);
                    if (_backend.QuitRequested()) {
                        _next = _cmds.size();
                        return false;
                    }
                    break;
                case ScriptCommand::Window:
                    _out << _backend.WindowJson() << std::endl;
                    break;
                case ScriptCommand::Type:
                    for (const auto& ch : SplitCodePoints(c.arg)) Input::TextInput(ch);
                    break;
                case ScriptCommand::Screenshot:
                    if (!_backend.SaveScreenshot(_scene, c.arg)) return Fail(c, "cannot write " + c.arg);
                    break;
                case ScriptCommand::Dump:
                    _out << (_hooks.dump ? _hooks.dump() : std::string("{}")) << std::endl;
                    break;
                case ScriptCommand::Quit:
                    _next = _cmds.size();
                    return false;
            }
        }
        return false;
    }
    int ExitCode() const { return _exit; }
    bool Finished() const { return _next >= _cmds.size() && _waitLeft <= 1e-6; }

private:
    // A pause of the script: the window wakes when it is over, still or not.
    bool Pause() {
        _backend.WakeWithin(_waitLeft);
        return true;
    }
    // Moving _next to the end drops the remaining commands, so a later Advance has nothing to run.
    // The false returned here is handed straight on by Advance.
    bool Fail(const ScriptCommand& c, const std::string& why) {
        _err << "quibbo: script line " << c.line << ": " << why << std::endl;
        _exit = 1;
        _next = _cmds.size();
        return false;
    }

    std::vector<ScriptCommand> _cmds;
    static constexpr double kWaitForLimit = 30;
    size_t _next = 0;
    double _waitLeft = 0;
    const ScriptCommand* _waitingFor = nullptr;
    double _waitedFor = 0;
    int _exit = 0;
    Scene& _scene;
    SdlBackend& _backend;
    const GameHooks& _hooks;
    std::ostream& _out;
    std::ostream& _err;
};

// One run of the game: its options, the backend, the scene and what drives it.
struct Session {
    Session(const Options& o, const GameHooks& h) : options(o), hooks(h) {}
    Options options;
    GameHooks hooks;
    std::optional<DataDirLock> lock;  // first made, last let go
    SdlBackend backend;
    std::optional<Scene> scene;
    std::optional<ScriptRunner> runner;
    std::optional<AutoplayOutcome> summary;
};

// The script's commands (none without --script); 0, or the exit status when the
// script cannot be read or used.
int LoadScript(const Options& o, std::vector<ScriptCommand>& script, std::ostream& err) {
    if (o.scriptFile.empty()) return 0;
    std::string why;
    auto text = ReadFile(o.scriptFile, kMaxScriptBytes, &why);
    if (!text) {
        err << "quibbo: cannot read script " << o.scriptFile << " (" << why << ")" << std::endl;
        return 2;
    }
    ScriptParse parsed = ParseScript(*text);
    if (!parsed.error.empty()) {
        err << "quibbo: " << parsed.error << std::endl;
        return 2;
    }
    script = std::move(parsed.commands);
    double waits = 0;
    for (const ScriptCommand& c : script) waits += c.seconds;
    if (o.headless && waits > kMaxHeadlessSeconds) {
        err << "quibbo: the script waits " << waits << " seconds in all, more than the " << kMaxHeadlessSeconds
            << " a headless run may last" << std::endl;
        return 2;
    }
    return 0;
}

// Chooses the data folder, takes its lock and opens the debug log there; 0, or the
// exit status.
int OpenDataFolder(Session& session, std::ostream& err) {
    const Options& o = session.options;
    DataFolder chosen;
    if (o.dataDir.empty()) {
        std::error_code ec;
        chosen = ChooseDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), fs::current_path(ec).string());
    }
    std::string dataDir = o.dataDir.empty() ? chosen.dir : o.dataDir;
    if (!SetDataDir(dataDir)) {
        err << "quibbo: cannot create data directory " << dataDir << std::endl;
        return 1;
    }
    std::string lockWhy;
    if (!session.lock.emplace(DataDir(), &lockWhy).Held()) {
        err << "quibbo: " << lockWhy << std::endl;
        return 1;
    }
    Log::OpenFile(DataPath("debug.log"));
    for (const std::string& note : chosen.notes) Log::Message(note);
    return 0;
}

// Settings from --config, the clock and the random source from the options; 0, or
// the exit status.
int SetUpProcess(const Options& o, std::ostream& err) {
    Settings::Main().Clear();
    if (!o.configFile.empty() && !Settings::Main().LoadFile(o.configFile)) {
        err << "quibbo: cannot use configuration " << o.configFile << " (see the log)" << std::endl;
        return 1;
    }
    Clock::Main().Reset();
    if (o.now) Clock::Main().SetNow(*o.now);
    Random::Main().Seed(o.seed ? *o.seed
                               : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return 0;
}

// The window (or the headless stand-in) and the sound; 0, or the exit status.
int StartBackend(Session& session, std::ostream& err) {
    const Options& o = session.options;
    std::string assets = FindAssets(o);
    SetAssetsDir(assets);
    BackendOptions bo;
    bo.headless = o.headless;
    bo.headlessWidth = o.windowWidth;
    bo.headlessHeight = o.windowHeight;
    if (o.windowGiven) {
        bo.windowWidth = o.windowWidth;
        bo.windowHeight = o.windowHeight;
        bo.windowSizeGiven = true;
    }
    bo.assetsDir = assets;
    bo.windowStateFile = DataPath("window.json");
#ifndef __EMSCRIPTEN__
    bo.iconFile = AssetPath("icons/quibbo-128.png");  // a page's icons are the page's own
#endif
    bo.pauseSoundUnfocused = Settings::Main().GetBool("pause_sound_unfocused", true);
    std::string why;
    if (!session.backend.Init(bo, &why)) {
        err << "quibbo: " << why << std::endl;
        return 1;
    }
    Audio::Init(!o.headless, assets);
    return 0;
}

// Frames at the fixed step with no window, as long as the script or the bot drives
// them (one second when nothing does), within the cap of game time.
int RunHeadless(Session& session, const std::function<bool()>& frameDone, std::ostream& err) {
    const Options& o = session.options;
    Scene& scene = *session.scene;
    ScriptRunner& runner = *session.runner;
    const bool scripted = !o.scriptFile.empty();
    if (!scripted && !o.autoplay) {
        for (int i = 0; i < 60; ++i) scene.Step(kFrame);
        return 0;
    }
    // A scripted run advances the clock frame by frame, both it and autoplay within
    // the cap.
    const auto maxFrames = static_cast<uint64_t>(kMaxHeadlessSeconds * 60);
    if (!scripted || runner.Advance(0)) {
        for (uint64_t f = 0; f < maxFrames; ++f) {
            // While a request runs, a frame lasts as long as it would in the window, so
            // replies come within the same game time as there.
            if (HttpClient::Main().InFlight() > 0) HttpClient::Main().Wait(kFrame);
            scene.Step(kFrame);
            if (!frameDone()) break;
        }
    }
    if (scripted && !o.autoplay && !runner.Finished() && runner.ExitCode() == 0) {
        err << "quibbo: the script ran past the cap of " << kMaxHeadlessSeconds
            << " seconds of game time; its later lines were not run" << std::endl;
        return 1;
    }
    return 0;
}

// The bot's summary, and status 1 when it fell short or never finished.
int ReportAutoplay(const std::optional<AutoplayOutcome>& summary, std::ostream& out, std::ostream& err) {
    if (!summary) {
        err << "quibbo: autoplay did not finish" << std::endl;
        return 1;
    }
    out << summary->summary << std::endl;
    if (summary->shortfall.empty()) return 0;
    err << "quibbo: autoplay " << summary->shortfall << std::endl;
    return 1;
}

// Builds the scene, runs its frames (headless or in the window) until the script, the
// bot or the player ends them, and takes the scene down; the exit status.
int PlayScene(Session& session, std::vector<ScriptCommand> script, std::ostream& out, std::ostream& err) {
    const Options& o = session.options;
    const GameHooks& hooks = session.hooks;
    Scene& scene = session.scene.emplace();
    if (o.sample || !hooks.build)
        BuildSampleScene(scene);
    else
        hooks.build(scene);

    ScriptRunner& runner = session.runner.emplace(std::move(script), scene, session.backend, hooks, out, err);
    const bool scripted = !o.scriptFile.empty();
    std::optional<AutoplayOutcome>& summary = session.summary;
    auto frameDone = [&o, &hooks, &summary, &scene, &runner, scripted]() -> bool {
        if (o.autoplay && hooks.autoplay) {
            summary = hooks.autoplay(scene, *o.autoplay);
            return !summary;
        }
        if (scripted)
            return runner.Advance(o.headless ? kFrame : static_cast<float>(Clock::Main().UnscaledDeltaTime()));
        return true;
    };

    int status = 0;
    if (o.headless) {
        status = RunHeadless(session, frameDone, err);
    } else {
        if (scripted) runner.Advance(0);
        ShowGameToPage(scene, session.backend, hooks);
        session.backend.RunWindow(scene, frameDone, o.autoplay.has_value());
        HideGameFromPage();
    }
    if (o.autoplay) status = ReportAutoplay(summary, out, err);  // the cap is the bot's own then
    if (status == 0) status = runner.ExitCode();
    FinishPending(kRequestGraceSeconds);
    Input::Reset();
    session.runner.reset();
    session.scene.reset();
    return status;
}

}  // namespace

int Run(const Options& options, const GameHooks& gameHooks, std::ostream& out, std::ostream& err) {
    if (options.help) {
        out << HelpText();
        return 0;
    }
    if (options.version) {
        out << "quibbo " << QUIBBO_VERSION << std::endl;
        return 0;
    }
    // What the frames use lives in the session. In the browser they run on after this
    // call has been left (the page calls each one; starting its loop leaves every frame
    // up to main, running their destructors), so there the session is never freed.
    auto owner = std::make_unique<Session>(options, gameHooks);
    Session* session = owner.get();
#ifdef __EMSCRIPTEN__
    static_cast<void>(owner.release());
#endif
    std::vector<ScriptCommand> script;
    if (int status = LoadScript(session->options, script, err)) return status;
    if (int status = OpenDataFolder(*session, err)) return status;
    if (int status = SetUpProcess(session->options, err)) return status;
    if (int status = StartBackend(*session, err)) return status;

    // In the window, saves are written off the frame; everything is on disk before the
    // game exits.
    SaveWriter::Main().SetBackground(!session->options.headless);
    const int status = PlayScene(*session, std::move(script), out, err);
    SaveWriter::Main().SetBackground(false);
    Audio::Shutdown();
    Log::OpenFile("");
    return status;
}

}  // namespace app
