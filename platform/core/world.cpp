// Object table with generation-checked slots, the frame loop and scene loading.
#include "platform/core/world.h"

#include <algorithm>
#include <limits>

#include "platform/services/log.h"
#include "platform/services/time.h"

namespace cubi {

namespace {
// The world that ObjectRef::get and the free functions at the bottom resolve against. It is a
// plain pointer and owns nothing.
World* g_current = nullptr;
}

// The first world built becomes the current one. Another built while it exists is usable through
// its own methods but does not take over.
World::World() {
    slots_.resize(1);  // slot 0 is never handed out, so a default ObjectRef is null
    if (!g_current) g_current = this;
}

World::~World() {
    // Runs while g_current still points here, so OnDestroy handlers can resolve their ObjectRefs
    // during teardown.
    ClearAll();
    if (g_current == this) g_current = nullptr;
}

World& World::Current() {
    if (!g_current) {
        // Built on first need, when no world exists. As it then fills g_current, a World
        // constructed afterwards does not become current.
        static World fallback;
        g_current = &fallback;
    }
    return *g_current;
}

Object* ObjectRef::get() const {
    if (index_ == 0) return nullptr;
    return World::Current().Get(*this);
}

ObjectRef::ObjectRef(const Object* object) {
    if (object) *this = object->self_;
}

// Turns a ref into a pointer, or null when the slot has been freed or reused. For example, a ref
// to slot 3, generation 1, stops matching once FreeObject raises that slot to generation 2, even
// if a new object now sits there.
Object* World::Get(ObjectRef ref) const {
    if (ref.index_ == 0 || ref.index_ >= slots_.size()) return nullptr;
    const Slot& s = slots_[ref.index_];
    if (s.generation != ref.generation_) return nullptr;
    return s.object.get();
}

Object* World::Create(std::string name, Object* parent) {
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    // Taken only after the branch above, because emplace_back may reallocate slots_. Object
    // pointers survive that, since each slot holds its object through a unique_ptr.
    Slot& s = slots_[index];
    s.object.reset(new Object());
    Object* o = s.object.get();
    o->name_ = std::move(name);
    o->self_ = ObjectRef(index, s.generation);
    if (parent) {
        o->parent_ = parent->self_;
        parent->children_.push_back(o->self_);
        // A child made under an inactive parent starts inactive in the hierarchy, so the frame
        // loop and Find skip it.
        o->activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        roots_.push_back(o->self_);
    }
    ++liveCount_;
    return o;
}

// Awake runs inside this call, while Start waits for RunFrame. The behaviour is entered in both
// lists before Awake, and worldIndex_ records its position so that FreeObject can clear the entry
// without a search.
void World::RegisterBehaviour(Behaviour* b) {
    b->frameAdded_ = frame_;
    b->worldIndex_ = behaviours_.size();
    behaviours_.push_back(b);
    pendingStart_.push_back(b);
    if (!b->awoken_) {
        b->awoken_ = true;
        b->Awake();
    }
}

// Visits o before its descendants. fn must leave o alive, because its children are read after the
// call; a child freed during the walk is skipped through Get.
void World::ForEachFrom(Object& o, const std::function<void(Object&)>& fn) const {
    fn(o);
    // Copy: fn may create children.
    std::vector<ObjectRef> kids = o.children_;
    for (const auto& c : kids)
        if (Object* k = Get(c)) ForEachFrom(*k, fn);
}

void World::ForEach(const std::function<void(Object&)>& fn) const {
    std::vector<ObjectRef> roots = roots_;
    for (const auto& r : roots)
        if (Object* o = Get(r)) ForEachFrom(*o, fn);
}

std::vector<Object*> World::Roots() const {
    std::vector<Object*> out;
    for (const auto& r : roots_)
        if (Object* o = Get(r)) out.push_back(o);
    return out;
}

Object* World::FindPath(Object* start, std::string_view rest) const {
    Object* o = rest.empty() ? start : start->FindChild(rest);
    return (o && o->activeInHierarchy_) ? o : nullptr;
}

// Splits the path at the first slash: "/Canvas/Panel/Button" gives first "Canvas" and rest
// "Panel/Button". A candidate whose remaining path fails or ends at an inactive object leaves
// found null, so the search goes on to later objects with the same name.
Object* World::Find(std::string_view nameOrPath) const {
    if (!nameOrPath.empty() && nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
    std::size_t slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
    Object* found = nullptr;
    // Depth-first over active objects only: an inactive subtree holds nothing Find may return.
    std::vector<Object*> stack;
    // Pushed in reverse so that the stack pops roots, and children below, in their stored order.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
        if (Object* o = Get(*it)) stack.push_back(o);
    while (!stack.empty() && !found) {
        Object* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy_) continue;
        if (o->name_ == first) found = FindPath(o, rest);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            if (Object* c = Get(*it)) stack.push_back(c);
    }
    return found;
}

Object* World::FindWithTag(std::string_view tag) const {
    // ForEach cannot be stopped early, so the whole tree is walked and the null check on found
    // keeps the first match.
    Object* found = nullptr;
    ForEach([&](Object& o) {
        if (!found && o.activeInHierarchy_ && o.tag == tag) found = &o;
    });
    return found;
}

std::vector<Object*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    ForEach([&](Object& o) {
        if (o.activeInHierarchy_ && o.tag == tag) out.push_back(&o);
    });
    return out;
}

void World::Destroy(Object* object, float delaySeconds) {
    if (!object) return;
    if (delaySeconds > 0) {
        // Repeated delayed requests each get their own countdown. The earliest to expire frees the
        // object, and the later entries then fail the generation check in Get.
        destroyLater_.push_back({object->self_, delaySeconds});
        return;
    }
    // Keeps the object from being queued twice. It stays alive and findable until ProcessDestroys
    // runs.
    if (object->pendingDestroy_) return;
    object->pendingDestroy_ = true;
    destroyAtEnd_.push_back(object->self_);
}

void World::DestroyImmediate(Object* object) {
    if (object) FreeObject(object);
}

// Frees children before their parent, then unregisters the behaviours and calls OnDestroy, and
// only then empties the slot, so a ref to the object still resolves inside its handlers.
void World::FreeObject(Object* object) {
    ObjectRef self = object->self_;
    // A copy, because each freed child erases itself from this object's children_.
    std::vector<ObjectRef> kids = object->children_;
    for (const auto& c : kids)
        if (Object* k = Get(c)) FreeObject(k);
    if (!Get(self)) return;  // a child's OnDestroy may have taken the parent with it
    for (auto& c : object->components_) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
            if (b->worldIndex_ < behaviours_.size() && behaviours_[b->worldIndex_] == b) {
                // Cleared rather than erased, since RunFrame may be looping over the list by
                // index. CompactBehaviours closes the gaps later.
                behaviours_[b->worldIndex_] = nullptr;
                behavioursDirty_ = true;
            }
            for (auto& p : pendingStart_)
                if (p == b) p = nullptr;
            b->OnDestroy();
        }
    }
    if (Object* p = object->parent()) {
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), self), sib.end());
    } else {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), self), roots_.end());
    }
    Slot& s = slots_[self.index_];
    // Holds the object until the function returns, so its destructor runs after the generation has
    // moved on and the world's lists are consistent.
    std::unique_ptr<Object> dying = std::move(s.object);
    ++s.generation;
    freeSlots_.push_back(self.index_);
    --liveCount_;
}

int World::AddFrameHook(Phase phase, std::function<void()> fn) {
    hooks_.push_back({nextHookId_, phase, std::move(fn)});
    // Ids start at 1, so a caller can use 0 to mean no hook.
    return nextHookId_++;
}

void World::RemoveFrameHook(int id) {
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; }),
                 hooks_.end());
}

void World::RunHooks(Phase phase) {
    // Hooks may add or remove hooks while running. Changes take effect from the next RunHooks
    // call, so a hook removed by an earlier one in the same phase still runs this time.
    std::vector<Hook> copy = hooks_;
    for (auto& h : copy)
        if (h.phase == phase) h.fn();
}

// Counts down from the frame of the request itself: a delay of 0.05 with steps of 0.02 leaves
// 0.03, then 0.01, then drops below zero, so the object goes at the end of the third frame.
void World::ProcessDestroys(float dt) {
    for (auto& d : destroyLater_) {
        d.remaining -= dt;
        if (d.remaining <= 0)
            if (Object* o = Get(d.ref)) Destroy(o);
    }
    destroyLater_.erase(std::remove_if(destroyLater_.begin(), destroyLater_.end(),
                                       [](const DelayedDestroy& d) { return d.remaining <= 0; }),
                        destroyLater_.end());
    std::vector<ObjectRef> now;
    // Swapped out first, so a Destroy issued from an OnDestroy handler lands in the fresh list and
    // waits for the next frame.
    now.swap(destroyAtEnd_);
    for (const auto& r : now)
        if (Object* o = Get(r)) FreeObject(o);
}

// Packs the list in order and renumbers: A, null, C becomes A at 0 and C at 1. FreeObject depends
// on worldIndex_ matching the position.
void World::CompactBehaviours() {
    if (behavioursDirty_) {
        std::size_t w = 0;
        for (std::size_t i = 0; i < behaviours_.size(); ++i) {
            if (Behaviour* b = behaviours_[i]) {
                b->worldIndex_ = w;
                behaviours_[w++] = b;
            }
        }
        behaviours_.resize(w);
        behavioursDirty_ = false;
    }
    pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), nullptr),
                        pendingStart_.end());
}

void World::RunFrame(float dt) {
    ++frame_;
    Time::Advance(dt);
    RunHooks(Phase::BeforeUpdate);

    std::size_t n = pendingStart_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = pendingStart_[i];
        // A behaviour added between frames at frame 5 starts in frame 6, but one added by a
        // BeforeUpdate hook of frame 6 waits until 7. Disabled or inactive ones stay queued until
        // they qualify.
        if (!b || b->frameAdded_ >= frame_ || !b->enabled || !b->owner()->activeInHierarchy_) continue;
        // Both marks are made before Start, which may destroy the behaviour.
        pendingStart_[i] = nullptr;
        b->started_ = true;
        b->Start();
    }
    pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), nullptr),
                        pendingStart_.end());

    // The count is fixed before each pass, and entries are read by index because callbacks can
    // grow the list or null entries in it.
    n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && b->enabled && b->owner()->activeInHierarchy_) b->Update();
    }
    n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && b->enabled && b->owner()->activeInHierarchy_) b->LateUpdate();
    }
    RunHooks(Phase::AfterLateUpdate);

    // Particles run after the behaviours so an effect started this frame emits this frame.
    for (const auto& slot : slots_) {
        Object* o = slot.object.get();
        if (o && o->particles && o->activeInHierarchy_ && o->particles->IsAlive())
            o->particles->Simulate(Time::deltaTime, o->position());
    }

    RunHooks(Phase::Gui);
    n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && b->enabled && b->owner()->activeInHierarchy_) b->OnGUI();
    }

    ProcessDestroys(Time::deltaTime);
    RunHooks(Phase::EndOfFrame);
    // Waits until the passes are over, because it shifts indices.
    CompactBehaviours();
    if (sceneFrames_ < std::numeric_limits<int>::max()) ++sceneFrames_;

    if (!pendingScene_.empty()) {
        std::string name;
        // Emptied before loading, so a LoadScene call made by the scene builder is kept for the
        // end of the next frame.
        name.swap(pendingScene_);
        LoadSceneNow(name);
    }
}

void World::RegisterScene(const std::string& name, SceneBuilder builder) {
    scenes_[name] = std::move(builder);
}

bool World::HasScene(const std::string& name) const {
    return scenes_.count(name) != 0;
}

void World::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build");
        return;
    }
    // The last valid request in a frame wins; an unknown name leaves an earlier request in place.
    pendingScene_ = name;
}

// Looks the scene up before freeing anything, so an unknown name leaves the present scene
// untouched.
void World::LoadSceneNow(const std::string& name) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build");
        return;
    }
    std::vector<ObjectRef> roots = roots_;
    // Only the root's flag is checked, so a surviving root keeps its whole subtree.
    for (const auto& r : roots)
        if (Object* o = Get(r); o && !o->surviveLoads) FreeObject(o);
    destroyAtEnd_.clear();
    // Countdowns of surviving objects carry on across the load.
    destroyLater_.erase(std::remove_if(destroyLater_.begin(), destroyLater_.end(),
                                       [this](const DelayedDestroy& d) { return !Get(d.ref); }),
                        destroyLater_.end());
    CompactBehaviours();
    activeScene_ = name;
    // Reset before the builder runs, so a rate the builder sets is kept.
    redrawRate_ = 0;
    sceneFrames_ = 0;
    it->second(*this);
}

void World::DontDestroyOnLoad(Object* object) {
    // Marks the root, since that is where LoadSceneNow looks; its other descendants survive as
    // well.
    if (object) object->root()->surviveLoads = true;
}

// Leaves scene registrations, frame hooks and the frame counter in place.
void World::ClearAll() {
    std::vector<ObjectRef> roots = roots_;
    for (const auto& r : roots)
        if (Object* o = Get(r)) FreeObject(o);
    destroyAtEnd_.clear();
    destroyLater_.clear();
    CompactBehaviours();
}

Object* Find(std::string_view nameOrPath) {
    return World::Current().Find(nameOrPath);
}
Object* FindWithTag(std::string_view tag) {
    return World::Current().FindWithTag(tag);
}
Object* CreateObject(std::string name, Object* parent) {
    return World::Current().Create(std::move(name), parent);
}
void Destroy(Object* object, float delaySeconds) {
    World::Current().Destroy(object, delaySeconds);
}
void DestroyImmediate(Object* object) {
    World::Current().DestroyImmediate(object);
}
void LoadScene(const std::string& name) {
    World::Current().LoadScene(name);
}

bool SendMessage(Object* object, const std::string& method, const MessageArg& arg) {
    if (!object || !object->activeInHierarchy()) return false;
    ObjectRef ref = object;
    // Copied because a receiver may destroy the object before the log line needs its name.
    const std::string name = object->name();
    // Gathered up front so that a handler adding components does not disturb the loop. Disabled
    // behaviours are included.
    std::vector<Behaviour*> receivers;
    for (const auto& c : object->components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) receivers.push_back(b);
    bool handled = false;
    for (Behaviour* b : receivers) {
        if (!ref) break;  // the receiver destroyed its own object
        // Receive stands on the left of the or, so later behaviours still get the message after
        // one has handled it.
        handled = b->Receive(method, arg) || handled;
    }
    if (!handled) Log::Debug("message " + method + " to " + name + " had no receiver");
    return handled;
}

}  // namespace cubi
