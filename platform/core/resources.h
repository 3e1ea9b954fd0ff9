// The resource registry: scene-object templates built by code and registered by path
// ("MjCube/CubeDark"). Instantiating a path builds a fresh copy named after it with "(Clone)".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace cubi {

class Object;
class World;

struct Prefab {
    std::string path;
    std::string name;  // last path component
    std::function<Object*(World&)> build;
};

class Resources {
  public:
    static void Register(const std::string& path, std::function<Object*(World&)> build);
    static bool Exists(const std::string& path);
    // The template at path, or null with an error line when none is registered.
    static const Prefab* Load(const std::string& path);
    static std::vector<std::string> Paths();
    static void Clear();
};

// Builds an instance of the template at a world position and rotation, as a root object.
Object* Instantiate(const Prefab* prefab, Vector3 position, Quaternion rotation = Quaternion::Identity());
// Loads and instantiates; null (with an error line) when the path is unknown.
Object* Instantiate(const std::string& path, Vector3 position, Quaternion rotation = Quaternion::Identity());

}  // namespace cubi
