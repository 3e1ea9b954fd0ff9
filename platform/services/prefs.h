// The preferences store: ints, floats and texts by key, kept between runs in one JSON file.
// Saves never wait on the disk: Save() hands a snapshot of the store to one background writer, which
// writes it atomically (temporary file, fsync, rename, fsync of the folder), so a crash or a kill during a
// write leaves either the old or the new file, never a torn one. Snapshots queued while a write is under
// way are merged into one: the newest wins. A failed write logs one error line, keeps the file on disk as
// it was, and the values stay in memory for the next save, which tries again.
//
// Only a regular file (or a missing one, or a symlink to either) is read, moved aside or replaced; a
// folder, device or FIFO at the path is refused with an error and the store stays in memory. A file that
// cannot be read or parsed, or is over 1 MiB, is moved aside as "<file>.corrupt-<unix time>" and play goes
// on from defaults. A key whose number is out of range is dropped alone, with an error line.
//
// Reading a key as another type: an int read as float gives the converted value; a float read as int is
// truncated towards zero (clamped to the int range, NaN gives the default); a text read as a number or a
// number read as text gives the default. A missing key gives the default, which is 0 unless passed.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace cubi {

class Prefs {
  public:
    // Loads the store from file and makes it the target of Save(). A missing file is an empty store.
    // Temporary files that interrupted saves left beside it are removed.
    static void Open(const std::string& file);
    // An empty store that Save() never writes to disk (tests, and runs without a writable home).
    static void UseMemoryOnly();

    static int GetInt(const std::string& key, int def = 0);
    static float GetFloat(const std::string& key, float def = 0.0f);
    static std::string GetString(const std::string& key, const std::string& def = "");
    static void SetInt(const std::string& key, int value);
    // Non-finite values live in memory only: JSON has no spelling for them, so they are saved as
    // null, which reads back as a missing key.
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Hands the store's current values to the background writer and returns at once.
    static void Save();
    // Waits until every snapshot handed over so far is written (or failed). True when the last write
    // succeeded or nothing was ever saved; memory-only stores return true. Called on quit.
    static bool Flush();
    // True while a snapshot handed over by Save() has not yet been written (or failed).
    static bool Saving();
    // Runs after every write that reached the disk, on the writer's thread (the main thread where there
    // are none), before Flush() returns: where files live in memory until flushed (the browser), the
    // platform pushes them to lasting storage here. Empty to remove.
    static void SetAfterSave(std::function<void()> hook);

    struct SaveStats {
        std::uint64_t requested = 0;  // Save() calls that queued a snapshot
        std::uint64_t written = 0;    // snapshots that reached the disk
        std::uint64_t failed = 0;     // writes that failed
    };
    static SaveStats Stats();

    // Parses the text of a prefs file into the store, replacing its values, as Open() does with a file's
    // contents, but touches no file. False with the reason when the text is not a prefs file at all.
    static bool LoadText(const std::string& text, std::string& error);

    // $XDG_DATA_HOME/cubitaire/prefs.json (when absolute), else $HOME/.local/share/cubitaire/prefs.json, else
    // "prefs.json" in the working folder.
    static std::string DefaultPath();
    // The file Open() was given; empty for a memory-only store.
    static std::string FilePath();
};

}  // namespace cubi
