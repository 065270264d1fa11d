// World: the engine's bookkeeping of objects, behaviours, routines, scheduled calls and scenes.
//
// Internal to the engine: system code uses Object, Behaviour, SceneManager and the runtime. The
// world lives as long as its Runtime; World::get() reaches the current one.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/scene.h"

namespace engine {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& get();
    static World* current() { return current_; }

    // Objects and components.
    Object* createObject(std::string name, Object* parent);
    void attach(Object& object, std::shared_ptr<Component> component, unsigned hooks);
    void setActive(Object& object, bool active);
    void parentChanged(Object& object);
    void enabledChanged(Behaviour& behaviour);
    void destroyLater(Object& object);
    void keepAcrossScenes(Object& object);
    void buildTogether(const std::function<void()>& build);
    std::vector<Object*> activeObjects() const;
    // Inside a scene builder or buildTogether, where objects get their first state.
    bool isBuilding() const { return buildDepth_ > 0; }

    // Routines and scheduled calls.
    RoutineId startRoutine(Behaviour& owner, Routine routine);
    void stopRoutine(Behaviour& owner, RoutineId id);
    void stopRoutines(Behaviour& owner);
    void schedule(Behaviour& owner, std::string name, double delay, double period, std::function<void()> fn);
    void cancelScheduled(Behaviour& owner, std::string_view name, bool all);
    bool isScheduled(const Behaviour& owner, std::string_view name, bool any) const;

    // Scenes.
    void addToBuild(int buildIndex, std::string name, SceneBuilder builder);
    int sceneCountInBuild() const { return int(buildList_.size()); }
    int buildIndexOf(std::string_view name) const;
    void requestLoad(int buildIndex, LoadMode mode);
    void requestUnload(int buildIndex);
    Scene* activeScene() const { return active_; }
    std::vector<Scene*> loadedScenes() const;
    // Loads a scene now (the runtime's first scene); otherwise loads wait for the end of the frame.
    void loadNow(int buildIndex, LoadMode mode);

    // Frame phases, called by the runtime in this order.
    void runStarts();
    void runFixedUpdates();
    void runUpdates();
    void resumeRoutines();
    void runScheduled();
    void runLateUpdates();
    void runGui();
    void resumeEndOfFrameRoutines();
    void destroyPending();
    void applySceneChanges();
    // Calls onApplicationPause on every awake behaviour of an active object; stops early when a hook
    // covers or uncovers the application again (the nested call has told everyone).
    void broadcastPause(bool paused);

private:
    struct BuildEntry {
        std::string name;
        SceneBuilder builder;
    };
    struct Task {
        RoutineId id;
        Routine::Handle root;
        Behaviour* owner;
        bool running = false;
        bool stopped = false;
    };
    struct Scheduled {
        std::uint64_t order;
        Behaviour* owner;
        std::string name;
        double due;
        double period;  // <= 0: once
        std::function<void()> fn;
        bool cancelled = false;
    };
    struct PendingSceneChange {
        bool unload;
        int buildIndex;
        LoadMode mode;
    };
    static constexpr int kHookLists = 4;

    void wake(Behaviour& behaviour);
    void disable(Behaviour& behaviour);
    void queueStart(Behaviour& behaviour);
    void applyHierarchy(Object& object, bool parentActive);
    void moveToScene(Object& top, Scene& to);
    void refreshLive(Behaviour& behaviour);
    template <void (Behaviour::*Hook)()>
    void runHook(int list);
    void compactHookLists();
    void destroyNow(Object& object);
    void destroySubtree(Object& object);
    void destroySceneObjects(Scene& scene);
    void destroyTops(Scene& scene, bool roots);
    void destroyLoadedScenes(bool withSurvivors);
    void resume(Task& task);
    void resumeWhere(bool endOfFrame);
    void finishTask(Task& task);
    void eraseFinishedTasks();
    Scene& sceneFor(Object* parent);
    void buildScene(int buildIndex, LoadMode mode);
    void unloadScene(int buildIndex);

    static World* current_;

    std::array<std::vector<Behaviour*>, kHookLists> hookLists_;
    std::array<int, kHookLists> hookListHoles_{};  // destroyed entries not yet compacted
    std::vector<Ref<Behaviour>> startQueue_;
    int buildDepth_ = 0;
    std::vector<Ref<Behaviour>> deferredWakes_;

    std::vector<std::unique_ptr<Task>> tasks_;
    RoutineId nextRoutineId_ = 1;
    int resumeDepth_ = 0;
    std::vector<std::unique_ptr<Scheduled>> scheduled_;
    std::uint64_t nextScheduleOrder_ = 0;

    std::map<int, BuildEntry> buildList_;
    std::unique_ptr<Scene> survivors_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    Scene* building_ = nullptr;
    std::vector<PendingSceneChange> sceneChanges_;
    std::vector<Ref<Object>> pendingDestroy_;
};

}  // namespace engine
