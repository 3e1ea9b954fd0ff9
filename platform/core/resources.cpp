// Resource registry and instantiation.
#include "platform/core/resources.h"

#include <map>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/services/log.h"

namespace cubi {
namespace {
// Keeps object templates in one map keyed by path and builds scene objects from them. Register()
// fills the map, Load() finds an entry, and Instantiate() runs its build function on the current
// world, then names and places the result. The map is a local static created on first use, so
// registration works even during static initialisation.
std::map<std::string, Prefab>& Registry() {
    static std::map<std::string, Prefab> r;
    return r;
}
}  // namespace

void Resources::Register(const std::string& path, std::function<Object*(World&)> build) {
    std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Registering a path again replaces its template.
    Registry()[path] = Prefab{path, name, std::move(build)};
}

bool Resources::Exists(const std::string& path) {
    return Registry().count(path) != 0;
}

const Prefab* Resources::Load(const std::string& path) {
    auto it = Registry().find(path);
    if (it == Registry().end()) {
        Log::Error("Resource not found: " + path);
        return nullptr;
    }
    // Points into the map: adding other paths leaves it valid, Clear() does not.
    return &it->second;
}

std::vector<std::string> Resources::Paths() {
    std::vector<std::string> out;
    for (const auto& [k, v] : Registry()) out.push_back(k);
    return out;
}

void Resources::Clear() {
    Registry().clear();
}

Object* Instantiate(const Prefab* prefab, Vector3 position, Quaternion rotation) {
    if (!prefab || !prefab->build) return nullptr;
    Object* o = prefab->build(World::Current());
    if (!o) return nullptr;
    o->SetName(prefab->name + "(Clone)");
    // Placed after building, so this overrides any pose the build function set.
    o->SetPosition(position);
    o->SetRotation(rotation);
    return o;
}

Object* Instantiate(const std::string& path, Vector3 position, Quaternion rotation) {
    return Instantiate(Resources::Load(path), position, rotation);
}

}  // namespace cubi
