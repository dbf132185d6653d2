/*
 * Picks the folder for the player's data from the environment and, where an older nested folder is
 * the only thing there, moves it up a level. ChooseDataFolder works out the paths, finishes a move
 * that was interrupted, and calls MoveUp when a new one is due. File system errors are taken as
 * error codes and end as notes, and the folder returned is the one where the data now lies.
 */
#include "app/data_folder.h"

#include <filesystem>
#include <system_error>

#include "engine/io/data_dir.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// True when `dir` holds nothing but the entry `only`.
bool HoldsOnly(const fs::path& dir, const std::string& only) {
    // An empty folder also gives true, so callers first check that the entry is there. Any error
    // while reading gives false, which rules out a move.
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename() != only) return false;
    return !ec;
}

// Links are not followed, so a link to a folder does not count as one and is not moved.
bool IsFolder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(fs::symlink_status(p, ec));
}

bool Rename(const fs::path& from, const fs::path& to, std::error_code& ec) {
    fs::rename(from, to, ec);
    return !ec;
}

// Moves base/quibbo/quibbo to base/quibbo: aside to base/quibbo.moving, the emptied
// base/quibbo away, then into its place. Each failed step puts back what the earlier
// ones did. Returns the folder to use.
std::string MoveUp(const fs::path& base, std::vector<std::string>& notes) {
    const fs::path target = base / "quibbo", old = target / "quibbo", aside = base / "quibbo.moving";
    std::error_code ec;
    // Reads ec when called, so it must run before another call overwrites the error of the step
    // that failed.
    auto failed = [&](const std::string& step) {
        notes.push_back("the data folder " + old.string() + " stays in use: cannot " + step + ": " + ec.message());
        return old.string();
    };
    if (fs::exists(fs::symlink_status(aside, ec))) return failed("move it, since " + aside.string() + " is in the way");
    // No game may be running on it meanwhile: its lock is held through the move.
    std::string lockWhy;
    engine::DataDirLock lock(old.string(), &lockWhy);
    if (!lock.Held()) {
        notes.push_back("the data folder " + old.string() + " stays in use: " + lockWhy);
        return old.string();
    }
    // The folder cannot take its parent's place while it lies inside it, hence the stop at a name
    // beside the parent.
    if (!Rename(old, aside, ec)) return failed("move it to " + aside.string());
    // remove takes away only an empty folder: a file that turned up since the check makes this
    // step fail and is not lost.
    if (!fs::remove(target, ec) || ec) {
        // A second error code, so that putting things back does not wipe the reason kept in ec.
        std::error_code back;
        fs::rename(aside, old, back);
        return failed("remove the emptied " + target.string());
    }
    if (!Rename(aside, target, ec)) {
        std::error_code back;
        // The parent is already gone here and has to be made again before the folder can return to
        // it.
        if (fs::create_directory(target, back) && Rename(aside, old, back)) return failed("move it up");
        notes.push_back("the data folder is " + aside.string() + ": cannot move it to " + target.string() + ": " +
                        ec.message());
        // The data stays under the in-between name; the next start finds it there and tries the
        // last rename again.
        return aside.string();
    }
    notes.push_back("moved the data folder " + old.string() + " to " + target.string());
    return target.string();
}

}  // namespace

DataFolder ChooseDataFolder(const char* xdgDataHome, const char* home, const std::string& cwd) {
    DataFolder out;
    fs::path base;
    // A relative path is passed over in favour of the home folder.
    if (xdgDataHome && fs::path(xdgDataHome).is_absolute())
        base = xdgDataHome;
    else if (home && *home)
        base = fs::path(home) / ".local" / "share";
    if (base.empty()) {
        out.dir = (fs::path(cwd) / ".quibbo").string();
        out.notes.push_back("neither XDG_DATA_HOME nor HOME is set: the data folder is " + out.dir +
                            " (--data-dir DIR names another)");
        return out;
    }
    const fs::path target = base / "quibbo", old = target / "quibbo", aside = base / "quibbo.moving";
    std::error_code ec;
    // With no target but the in-between folder present, the data is in the latter, so this comes
    // before the choice below, which would otherwise name an empty place.
    if (!fs::exists(fs::symlink_status(target, ec)) && IsFolder(aside)) {
        // A move cut short between its renames: finished.
        if (Rename(aside, target, ec))
            out.notes.push_back("moved the data folder " + aside.string() + " to " + target.string());
        else {
            out.notes.push_back("the data folder is " + aside.string() + ": cannot move it to " + target.string() +
                                ": " + ec.message());
            out.dir = aside.string();
            return out;
        }
    }
    // If the target holds, say, a records file beside the nested folder, it is already in use and
    // nothing is moved.
    if (IsFolder(old) && HoldsOnly(target, "quibbo"))
        out.dir = MoveUp(base, out.notes);
    else
        out.dir = target.string();
    // Looked at again after the choice, as a move may have changed both folders. A failed move
    // returns the old path and gets no second note.
    if (IsFolder(old) && out.dir == target.string() && !HoldsOnly(target, "quibbo"))
        out.notes.push_back("the earlier data folder " + old.string() + " is left as it is: " + target.string() +
                            " is in use");
    return out;
}

}  // namespace app
