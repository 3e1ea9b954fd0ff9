// Registry of the game's class-level statics by "Class.Field", so scenario scripts and tests can read,
// write and reset them. Arrays register once and are addressed as "Class.Field[i]".
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cubi {

class Statics {
  public:
    // The value at registration is remembered as the initial value for Reset.
    static void Register(const std::string& name, int* value);
    static void Register(const std::string& name, float* value);
    static void Register(const std::string& name, bool* value);
    static void Register(const std::string& name, std::string* value);
    static void RegisterArray(const std::string& name, int* values, int count);
    static void RegisterArray(const std::string& name, bool* values, int count);
    static void RegisterArray(const std::string& name, float* values, int count);

    static bool Has(const std::string& name);
    // Text form: integers in decimal, floats shortest round-trip, bools "true"/"false".
    static std::optional<std::string> Read(const std::string& name);
    // Parses text for the field's type; false when the name is unknown or the text does not parse.
    static bool Write(const std::string& name, const std::string& text);
    static void ResetAll();
    static std::vector<std::string> Names();
};

}  // namespace cubi
