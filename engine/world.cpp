#include "engine/world.h"

#include <algorithm>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/trace.h"

namespace engine {

World* World::current_ = nullptr;

namespace {
constexpr int kSurvivorsIndex = -1;

// Frame-hook lists, in the order of the FrameHook bits.
constexpr int kFixedList = 0;
constexpr int kUpdateList = 1;
constexpr int kLateList = 2;
constexpr int kGuiList = 3;

Routine::Handle innermost(Routine::Handle handle) {
    while (handle.promise().child) handle = handle.promise().child;
    return handle;
}

bool waitIsOver(const RoutineWait& wait, bool endOfFrame) {
    using Kind = RoutineWait::Kind;
    if (endOfFrame) return wait.kind == Kind::EndOfFrame;
    // Every other wait lasts at least until the next frame.
    if (Time::frameCount() <= wait.frame) return false;
    switch (wait.kind) {
        case Kind::Scaled: return Time::time() >= wait.until;
        case Kind::Real: return Time::realtimeSinceStartup() >= wait.until;
        case Kind::Frame: return true;
        case Kind::Condition: return wait.condition();
        case Kind::None:
        case Kind::EndOfFrame:
        case Kind::Child: return false;
    }
    return false;
}
}  // namespace

World::World() {
    STUNT_CHECK(current_ == nullptr);
    current_ = this;
    survivors_ = std::make_unique<Scene>(kSurvivorsIndex, "DontDestroyOnLoad");
}

World::~World() {
    // Tear down as an unload: behaviours hear onDisable and onDestroy, routines end.
    destroyLoadedScenes(true);
    for (auto& task : tasks_) finishTask(*task);
    current_ = nullptr;
}

World& World::get() {
    STUNT_CHECK(current_ != nullptr);
    return *current_;
}

// ---- Objects -------------------------------------------------------------------------------

Scene& World::sceneFor(Object* parent) {
    if (parent) return parent->scene();
    if (building_) return *building_;
    if (active_) return *active_;
    // Nothing loaded yet: objects made before the first scene live across scenes.
    return *survivors_;
}

Object* World::createObject(std::string name, Object* parent) {
    Scene& scene = sceneFor(parent);
    auto object = std::make_shared<Object>(std::move(name), scene);
    Object* raw = object.get();
    scene.objects_.push_back(std::move(object));
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(raw);
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
    }
    return raw;
}

void World::attach(Object& object, std::shared_ptr<Component> component, unsigned hooks) {
    STUNT_CHECK(!object.destroyed_);
    component->object_ = &object;
    object.components_.push_back(component);
    auto* behaviour = dynamic_cast<Behaviour*>(component.get());
    if (!behaviour) return;
    behaviour->frameHooks_ = hooks;
    for (int list = 0; list < kHookLists; ++list) {
        if (hooks & (1u << list)) {
            behaviour->hookSlots_[list] = int(hookLists_[list].size());
            hookLists_[list].push_back(behaviour);
        }
    }
    if (!object.activeInHierarchy_) return;
    if (buildDepth_ > 0) {
        deferredWakes_.emplace_back(behaviour);
    } else {
        wake(*behaviour);
    }
}

// Awake (once), then onEnable when the behaviour is on; queues start.
void World::wake(Behaviour& behaviour) {
    Object& object = behaviour.object();
    if (!behaviour.awoken_) {
        behaviour.awoken_ = true;
        behaviour.awake();
    }
    if (object.destroyed_ || !object.activeInHierarchy_ || !behaviour.enabled_ || behaviour.enableCalled_) return;
    behaviour.enableCalled_ = true;
    behaviour.onEnable();
    queueStart(behaviour);
    refreshLive(behaviour);
}

void World::disable(Behaviour& behaviour) {
    if (!behaviour.enableCalled_) return;
    behaviour.enableCalled_ = false;
    refreshLive(behaviour);
    behaviour.onDisable();
}

void World::queueStart(Behaviour& behaviour) {
    if (behaviour.started_ || behaviour.startQueued_) return;
    behaviour.startQueued_ = true;
    startQueue_.emplace_back(&behaviour);
}

void World::refreshLive(Behaviour& behaviour) {
    const Object& object = behaviour.object();
    behaviour.live_ = behaviour.started_ && behaviour.enabled_ && behaviour.enableCalled_ &&
                      object.activeInHierarchy_ && !object.destroyed_;
}

void World::setActive(Object& object, bool active) {
    if (object.activeSelf_ == active) return;
    object.activeSelf_ = active;
    // Scene builders set up their objects' states; what code switches later is traced.
    if (!isBuilding()) Trace::emit("active", object.path() + (active ? " on" : " off"));
    applyHierarchy(object, object.parent_ ? object.parent_->activeInHierarchy_ : true);
}

void World::parentChanged(Object& object) {
    // An object lives in its parent's scene, so that it goes when that scene goes.
    if (object.parent_) moveToScene(object, *object.parent_->scene_);
    applyHierarchy(object, object.parent_ ? object.parent_->activeInHierarchy_ : true);
}

void World::applyHierarchy(Object& object, bool parentActive) {
    const bool now = object.activeSelf_ && parentActive;
    if (now == object.activeInHierarchy_) return;
    object.activeInHierarchy_ = now;
    // Copies: hooks may add components or children.
    const auto components = object.components_;
    for (const auto& component : components) {
        auto* behaviour = dynamic_cast<Behaviour*>(component.get());
        if (!behaviour) continue;
        if (now) {
            if (buildDepth_ > 0) {
                deferredWakes_.emplace_back(behaviour);
            } else {
                wake(*behaviour);
            }
        } else {
            disable(*behaviour);
            stopRoutines(*behaviour);
        }
    }
    const auto children = object.children_;
    for (Object* child : children) applyHierarchy(*child, object.activeInHierarchy_);
}

void World::enabledChanged(Behaviour& behaviour) {
    if (behaviour.object().activeInHierarchy_) {
        if (behaviour.enabled_) {
            if (buildDepth_ > 0) {
                deferredWakes_.emplace_back(&behaviour);
            } else {
                wake(behaviour);
            }
        } else {
            disable(behaviour);
        }
    }
    refreshLive(behaviour);
}

void World::destroyLater(Object& object) {
    if (object.destroyed_) return;
    object.destroyRequested_ = true;
    pendingDestroy_.emplace_back(&object);
}

void World::keepAcrossScenes(Object& object) {
    Object* root = &object;
    while (root->parent_) root = root->parent_;
    moveToScene(*root, *survivors_);
}

void World::moveToScene(Object& top, Scene& to) {
    Scene& from = *top.scene_;
    if (&from == &to) return;
    // Move the whole subtree, keeping creation order within it.
    std::vector<Object*> subtree{&top};
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (Object* child : subtree[i]->children_) subtree.push_back(child);
    for (Object* moved : subtree) moved->scene_ = &to;
    auto keep = std::stable_partition(from.objects_.begin(), from.objects_.end(),
                                      [&](const auto& o) { return o->scene_ == &from; });
    std::move(keep, from.objects_.end(), std::back_inserter(to.objects_));
    from.objects_.erase(keep, from.objects_.end());
}

void World::buildTogether(const std::function<void()>& build) {
    ++buildDepth_;
    build();
    if (--buildDepth_ > 0) return;
    // Wake in creation order; wakes may create more objects, which wake at once.
    auto wakes = std::move(deferredWakes_);
    deferredWakes_.clear();
    for (auto& ref : wakes)
        if (Behaviour* behaviour = ref.get(); behaviour && behaviour->object().activeInHierarchy_) wake(*behaviour);
}

std::vector<Object*> World::activeObjects() const {
    std::vector<Object*> found;
    auto collect = [&found](const Scene& scene) {
        for (const auto& object : scene.objects_)
            if (object->activeInHierarchy_ && !object->destroyed_) found.push_back(object.get());
    };
    collect(*survivors_);
    for (const auto& scene : scenes_) collect(*scene);
    return found;
}

void World::destroyPending() {
    // Destruction may ask for more (onDestroy destroying others): loop until settled.
    while (!pendingDestroy_.empty()) {
        auto pending = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& ref : pending)
            if (Object* object = ref.get(); object && !object->destroyed_) destroyNow(*object);
    }
    compactHookLists();
}

void World::destroyNow(Object& object) {
    if (object.destroyed_) return;
    destroySubtree(object);
    destroyTops(*object.scene_, false);
    // Unlink and release: the scene's shared pointers are the owners.
    if (object.parent_) std::erase(object.parent_->children_, &object);
    Scene& scene = *object.scene_;
    std::erase_if(scene.objects_, [](const auto& o) { return o->destroyed_; });
}

void World::destroySceneObjects(Scene& scene) {
    destroyTops(scene, true);
    scene.objects_.clear();
}

// Destroys the subtrees of the scene's live objects whose parent is destroyed (and, when asked, of
// its live roots), until there are none. Destruction hooks may make objects under a part of a tree
// that was walked already; those go with the tree.
void World::destroyTops(Scene& scene, bool roots) {
    for (bool found = true; found;) {
        found = false;
        const auto objects = scene.objects_;  // hooks add objects
        for (const auto& o : objects) {
            if (o->destroyed_ || (o->parent_ ? !o->parent_->destroyed_ : !roots)) continue;
            destroySubtree(*o);
            found = true;
        }
    }
}

// Destruction hooks may create objects in any loaded scene, one already emptied included (the
// active scene, where new objects go): go round until every scene is empty.
void World::destroyLoadedScenes(bool withSurvivors) {
    auto anyLeft = [&] {
        return std::any_of(scenes_.begin(), scenes_.end(), [](const auto& s) { return !s->objects_.empty(); }) ||
               (withSurvivors && !survivors_->objects_.empty());
    };
    while (anyLeft()) {
        for (std::size_t i = 0; i < scenes_.size(); ++i) destroySceneObjects(*scenes_[i]);
        if (withSurvivors) destroySceneObjects(*survivors_);
    }
}

void World::destroySubtree(Object& object) {
    object.destroyed_ = true;
    const auto components = object.components_;
    for (const auto& component : components) {
        auto* behaviour = dynamic_cast<Behaviour*>(component.get());
        if (!behaviour) continue;
        disable(*behaviour);
        stopRoutines(*behaviour);
        cancelScheduled(*behaviour, {}, true);
        if (behaviour->awoken_) behaviour->onDestroy();
        for (int list = 0; list < kHookLists; ++list) {
            if (behaviour->hookSlots_[list] >= 0) {
                hookLists_[list][behaviour->hookSlots_[list]] = nullptr;
                ++hookListHoles_[list];
            }
            behaviour->hookSlots_[list] = -1;
        }
    }
    const auto children = object.children_;
    for (Object* child : children) destroySubtree(*child);
}

// Closes the holes destroyed behaviours left; lists without holes are not touched, so a frame in
// which nothing was destroyed costs nothing here.
void World::compactHookLists() {
    for (int list = 0; list < kHookLists; ++list) {
        if (hookListHoles_[list] == 0) continue;
        hookListHoles_[list] = 0;
        auto& entries = hookLists_[list];
        const auto firstHole = std::find(entries.begin(), entries.end(), nullptr);
        const int from = int(firstHole - entries.begin());
        entries.erase(std::remove(firstHole, entries.end(), nullptr), entries.end());
        for (int slot = from; slot < int(entries.size()); ++slot) entries[slot]->hookSlots_[list] = slot;
    }
}

// ---- Frame phases --------------------------------------------------------------------------

void World::runStarts() {
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (auto& ref : queue) {
        Behaviour* behaviour = ref.get();
        if (!behaviour) continue;
        behaviour->startQueued_ = false;
        if (behaviour->started_ || !behaviour->enableCalled_ || behaviour->object().destroyed_) continue;
        behaviour->started_ = true;
        refreshLive(*behaviour);
        behaviour->start();
    }
}

// The hook is a template argument so each pass compiles to a plain virtual call.
template <void (Behaviour::*Hook)()>
void World::runHook(int list) {
    auto& entries = hookLists_[list];
    // Behaviours added during the pass are not started yet, so a fixed count is enough.
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* behaviour = entries[i];
        if (behaviour && behaviour->live_) (behaviour->*Hook)();
    }
}

void World::runFixedUpdates() { runHook<&Behaviour::fixedUpdate>(kFixedList); }
void World::runUpdates() { runHook<&Behaviour::update>(kUpdateList); }
void World::runLateUpdates() { runHook<&Behaviour::lateUpdate>(kLateList); }
void World::runGui() { runHook<&Behaviour::onGui>(kGuiList); }

void World::broadcastPause(bool paused) {
    for (Object* object : activeObjects()) {
        // A copy: hooks may add components.
        const auto components = object->components_;
        for (const auto& component : components) {
            // A hook that covered or uncovered again has sent everyone the newer state already.
            if (Application::isCovered() != paused) return;
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()); behaviour && behaviour->awoken_)
                behaviour->onApplicationPause(paused);
        }
    }
}

// ---- Routines ------------------------------------------------------------------------------

RoutineId World::startRoutine(Behaviour& owner, Routine routine) {
    if (!routine) return 0;
    if (!owner.object().activeInHierarchy_ || owner.object().destroyed_) {
        Log::write("Coroutine couldn't be started because the game object '" + owner.object().name() +
                   "' is inactive!");
        return 0;
    }
    auto task = std::make_unique<Task>(Task{nextRoutineId_++, routine.release(), &owner});
    Task& started = *task;
    tasks_.push_back(std::move(task));
    resume(started);
    const RoutineId id = started.id;
    const bool alive = !started.root.done() && !started.stopped;
    if (!alive) finishTask(started);
    return alive ? id : 0;
}

void World::resume(Task& task) {
    task.running = true;
    ++resumeDepth_;
    innermost(task.root).resume();
    // A finished child hands control back to its parent at once, in a loop rather than by
    // symmetric transfer, so long chains do not grow the stack.
    while (!task.stopped) {
        Routine::Handle current = innermost(task.root);
        if (!current.done() || current == task.root) break;
        // The parent's awaiter rethrows a failure of the child and releases its frame.
        Routine::Handle parent = task.root;
        while (parent.promise().child != current) parent = parent.promise().child;
        parent.promise().child = {};
        parent.resume();
    }
    --resumeDepth_;
    task.running = false;
    if (auto error = task.root.promise().error) {
        task.root.promise().error = nullptr;
        finishTask(task);
        std::rethrow_exception(error);
    }
}

void World::finishTask(Task& task) {
    if (!task.root) return;
    task.stopped = true;
    if (task.running) return;  // destroyed once it suspends
    task.root.destroy();
    task.root = {};
}

void World::stopRoutine(Behaviour& owner, RoutineId id) {
    for (auto& task : tasks_)
        if (task->id == id && task->owner == &owner) finishTask(*task);
}

void World::stopRoutines(Behaviour& owner) {
    for (auto& task : tasks_)
        if (task->owner == &owner) finishTask(*task);
}

void World::resumeWhere(bool endOfFrame) {
    const std::size_t count = tasks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Task& task = *tasks_[i];
        if (!task.root || task.stopped) continue;
        // Counts as running while a condition is asked: one that stops the routine (switching its
        // object off) must not free the frame the condition lives in.
        task.running = true;
        const bool over = waitIsOver(innermost(task.root).promise().wait, endOfFrame);
        task.running = false;
        if (over && !task.stopped) resume(task);
        if (task.root && (task.stopped || task.root.done())) {
            task.stopped = true;
            finishTask(task);
        }
    }
    eraseFinishedTasks();
}

void World::eraseFinishedTasks() {
    std::erase_if(tasks_, [](const auto& task) { return !task->root; });
}

void World::resumeRoutines() { resumeWhere(false); }
void World::resumeEndOfFrameRoutines() { resumeWhere(true); }

// ---- Scheduled calls -----------------------------------------------------------------------

void World::schedule(Behaviour& owner, std::string name, double delay, double period, std::function<void()> fn) {
    // From onDisable / onDestroy of a dying object: its calls were cancelled and it is about to go.
    if (owner.object().destroyed_) return;
    scheduled_.push_back(std::make_unique<Scheduled>(Scheduled{
        nextScheduleOrder_++, &owner, std::move(name), Time::time() + std::max(0.0, delay), period, std::move(fn)}));
}

void World::cancelScheduled(Behaviour& owner, std::string_view name, bool all) {
    for (auto& entry : scheduled_)
        if (entry->owner == &owner && (all || entry->name == name)) entry->cancelled = true;
}

bool World::isScheduled(const Behaviour& owner, std::string_view name, bool any) const {
    return std::any_of(scheduled_.begin(), scheduled_.end(), [&](const auto& entry) {
        return !entry->cancelled && entry->owner == &owner && (any || entry->name == name);
    });
}

void World::runScheduled() {
    const double now = Time::time();
    // Due calls run in order of due time, then of scheduling; each repeating call at most once
    // per frame, so a long frame does not replay a burst.
    std::vector<Scheduled*> due;
    for (auto& entry : scheduled_)
        if (!entry->cancelled && entry->due <= now) due.push_back(entry.get());
    std::sort(due.begin(), due.end(), [](const Scheduled* a, const Scheduled* b) {
        return a->due != b->due ? a->due < b->due : a->order < b->order;
    });
    for (Scheduled* entry : due) {
        if (entry->cancelled) continue;
        if (entry->period > 0.0) {
            entry->due += entry->period;
            entry->fn();
        } else {
            entry->cancelled = true;
            // Moved out first: the call may schedule again under the same name.
            auto fn = std::move(entry->fn);
            fn();
        }
    }
    std::erase_if(scheduled_, [](const auto& entry) { return entry->cancelled; });
}

// ---- Scenes --------------------------------------------------------------------------------

void World::addToBuild(int buildIndex, std::string name, SceneBuilder builder) {
    STUNT_CHECK(buildIndex >= 0);
    buildList_[buildIndex] = BuildEntry{std::move(name), std::move(builder)};
}

int World::buildIndexOf(std::string_view name) const {
    for (const auto& [index, entry] : buildList_)
        if (entry.name == name) return index;
    return -1;
}

void World::requestLoad(int buildIndex, LoadMode mode) {
    STUNT_CHECK(buildList_.count(buildIndex) == 1);
    sceneChanges_.push_back({false, buildIndex, mode});
}

void World::requestUnload(int buildIndex) { sceneChanges_.push_back({true, buildIndex, LoadMode::Single}); }

std::vector<Scene*> World::loadedScenes() const {
    std::vector<Scene*> loaded;
    for (const auto& scene : scenes_) loaded.push_back(scene.get());
    return loaded;
}

void World::loadNow(int buildIndex, LoadMode mode) {
    STUNT_CHECK(buildList_.count(buildIndex) == 1);
    buildScene(buildIndex, mode);
}

void World::applySceneChanges() {
    while (!sceneChanges_.empty()) {
        auto changes = std::move(sceneChanges_);
        sceneChanges_.clear();
        for (const auto& change : changes) {
            if (change.unload) {
                unloadScene(change.buildIndex);
            } else {
                buildScene(change.buildIndex, change.mode);
            }
        }
        destroyPending();
    }
}

void World::buildScene(int buildIndex, LoadMode mode) {
    const BuildEntry& entry = buildList_.at(buildIndex);
    Trace::emit("scene", "load " + std::to_string(buildIndex) + " " + entry.name +
                             (mode == LoadMode::Single ? " single" : " additive"));
    if (mode == LoadMode::Single) {
        destroyLoadedScenes(false);
        scenes_.clear();
        active_ = nullptr;
        compactHookLists();
    }
    scenes_.push_back(std::make_unique<Scene>(buildIndex, entry.name));
    Scene& scene = *scenes_.back();
    if (mode == LoadMode::Single) active_ = &scene;
    Scene* outer = building_;
    building_ = &scene;
    SceneBuilder builder = entry.builder;  // a builder may replace the build list entry
    buildTogether([&] { builder(scene); });
    building_ = outer;
}

void World::unloadScene(int buildIndex) {
    auto found = std::find_if(scenes_.begin(), scenes_.end(),
                              [buildIndex](const auto& scene) { return scene->buildIndex() == buildIndex; });
    if (found == scenes_.end()) return;
    Trace::emit("scene", "unload " + std::to_string(buildIndex));
    Scene* scene = found->get();
    destroySceneObjects(*scene);
    compactHookLists();
    // Erase by pointer: destruction hooks may have loaded or unloaded other scenes meanwhile.
    std::erase_if(scenes_, [scene](const auto& s) { return s.get() == scene; });
    if (active_ == scene) active_ = scenes_.empty() ? nullptr : scenes_.back().get();
}

}  // namespace engine
