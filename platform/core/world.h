// The world: every live scene object, the frame loop, deferred destroys and scene loading.
// There is one current world; game code reaches it through the free functions at the bottom.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace cubi {

class World {
  public:
    World();
    ~World();
    static World& Current();

    // Objects
    Object* Create(std::string name, Object* parent = nullptr);
    Object* Get(ObjectRef ref) const;
    // First active object named name; "A/B/C" walks names down from any active object named A.
    Object* Find(std::string_view nameOrPath) const;
    Object* FindWithTag(std::string_view tag) const;
    std::vector<Object*> FindAllWithTag(std::string_view tag) const;
    std::vector<Object*> Roots() const;
    // Calls fn for every live object (active or not), roots first in creation order, depth first.
    void ForEach(const std::function<void(Object&)>& fn) const;
    int ObjectCount() const { return liveCount_; }
    // Calls fn for every live object in slot order: cheaper than ForEach where order does not matter.
    template <class Fn>
    void ForEachUnordered(Fn&& fn) const {
        for (const auto& s : slots_)
            if (s.object) fn(*s.object);
    }

    void Destroy(Object* object, float delaySeconds = 0.0f);  // at the end of the frame, or later
    void DestroyImmediate(Object* object);

    // Frame loop
    void RunFrame(float dt);
    enum class Phase { BeforeUpdate, AfterLateUpdate, Gui, EndOfFrame };
    int AddFrameHook(Phase phase, std::function<void()> fn);
    void RemoveFrameHook(int id);

    // Scenes
    using SceneBuilder = std::function<void(World&)>;
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const;
    void LoadScene(const std::string& name);  // at the end of the current frame
    void LoadSceneNow(const std::string& name);
    const std::string& activeScene() const { return activeScene_; }
    bool loadPending() const { return !pendingScene_.empty(); }
    // Frames the active scene has run. A scene loaded at the end of a frame has run none: its
    // scripts have not started, so what it shows is not yet what it means to show.
    int sceneFrames() const { return sceneFrames_; }
    void DontDestroyOnLoad(Object* object);
    // A scene's hint to windowed runs: draw at most hz frames a second (0: as often as the loop
    // runs), e.g. a slow showcase that looks the same at 30. Every scene load clears it.
    void SetRedrawRate(float hz) { redrawRate_ = hz > 0 ? hz : 0; }
    float redrawRate() const { return redrawRate_; }
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    void ClearAll();  // destroys every object, survivors too

    // Behaviour bookkeeping, called by Object
    void RegisterBehaviour(Behaviour* b);
    long long frame() const { return frame_; }

  private:
    friend class Object;
    friend class ObjectRef;
    struct Slot {
        std::unique_ptr<Object> object;
        std::uint32_t generation = 1;
    };
    struct DelayedDestroy {
        ObjectRef ref;
        float remaining;
    };
    struct Hook {
        int id;
        Phase phase;
        std::function<void()> fn;
    };

    void FreeObject(Object* object);
    void RunHooks(Phase phase);
    void ProcessDestroys(float dt);
    void CompactBehaviours();
    Object* FindPath(Object* start, std::string_view rest) const;
    void ForEachFrom(Object& o, const std::function<void(Object&)>& fn) const;

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<ObjectRef> roots_;
    int liveCount_ = 0;
    std::vector<Behaviour*> behaviours_;
    std::vector<Behaviour*> pendingStart_;
    bool behavioursDirty_ = false;
    std::vector<ObjectRef> destroyAtEnd_;
    std::vector<DelayedDestroy> destroyLater_;
    std::vector<Hook> hooks_;
    int nextHookId_ = 1;
    std::map<std::string, SceneBuilder> scenes_;
    std::string activeScene_;
    std::string pendingScene_;
    bool quitRequested_ = false;
    long long frame_ = 0;
    int sceneFrames_ = 0;
    float redrawRate_ = 0;
};

// Shorthands on the current world.
Object* Find(std::string_view nameOrPath);
Object* FindWithTag(std::string_view tag);
Object* CreateObject(std::string name, Object* parent = nullptr);
void Destroy(Object* object, float delaySeconds = 0.0f);
void DestroyImmediate(Object* object);
// Calls the named method on every behaviour of the object that handles it with this argument type.
// Returns whether anyone handled it; unhandled messages are dropped with a debug line only.
bool SendMessage(Object* object, const std::string& method, const MessageArg& arg = {});
void LoadScene(const std::string& name);

}  // namespace cubi
