// The preferences store: ints, floats and texts by key, kept between runs in one JSON file.
// Saves are atomic (temporary file, fsync, rename, fsync of the folder), so a crash or a kill during a
// write leaves either the old or the new file, never a torn one. A file that cannot be read or parsed is
// moved aside as "<file>.corrupt-<unix time>" and play goes on from defaults.
//
// Reading a key as another type: an int read as float gives the converted value; a float read as int is
// truncated towards zero (clamped to the int range, NaN gives the default); a text read as a number or a
// number read as text gives the default. A missing key gives the default, which is 0 unless passed.
// Main thread only.
#pragma once

#include <functional>
#include <string>

namespace cubi {

class Prefs {
  public:
    // Loads the store from file and makes it the target of Save(). A missing file is an empty store.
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

    // Writes the store to its file, creating folders as needed. On failure logs an error, leaves the
    // previous file as it was and returns false; the values stay in memory for a later try.
    // Memory-only stores return true without writing.
    static bool Save();
    // Runs after every Save() that wrote the file: where files live in memory until flushed (the
    // browser), the platform pushes them to lasting storage here. Empty to remove.
    static void SetAfterSave(std::function<void()> hook);

    // $XDG_DATA_HOME/cubitaire/prefs.json (when absolute), else $HOME/.local/share/cubitaire/prefs.json, else
    // "prefs.json" in the working folder.
    static std::string DefaultPath();
    // The file Open() was given; empty for a memory-only store.
    static std::string FilePath();
};

}  // namespace cubi
