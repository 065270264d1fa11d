// World: the engine's bookkeeping of objects, behaviours, routines, scheduled calls and scenes.
//
// Internal to the engine: system code goes through Object, Behaviour, SceneManager and the
// Runtime, which forward here. The Runtime owns the world and makes it current for its life;
// World::get() reaches it from anywhere on the main thread.
//
// What it keeps:
//   - scenes: the build list (build index -> name and builder), the loaded scenes (the active one
//     receives new objects), and one scene of survivors that is never unloaded (objects kept
//     across scene changes, and those made before any scene was loaded). Each scene owns its
//     objects; an object lives in its parent's scene.
//   - behaviours: a list per frame hook (fixed update, update, late update, GUI) in order of
//     attachment, and the queue of behaviours waiting for their start.
//   - routines: one task per routine started on a behaviour, resumed when its wait is over.
//   - scheduled calls: by owner and name, due in scaled time, once or repeating.
//
// Lifecycle of a behaviour: attached -> awake (once, when its object is first active) ->
// onEnable -> start (before its first frame hook, at the next runStarts) -> frame hooks while it
// is live (started, enabled, its object active and not destroyed) -> onDisable when switched off
// or its object is deactivated (its routines stop) -> onDestroy. Objects built by a scene builder
// (buildTogether) wake together after the builder returns, in creation order, so they can find each
// other in awake.
//
// Destruction and scene changes asked for during a frame wait: destroyPending and
// applySceneChanges run at the end of the frame and repeat until what their hooks asked for has
// settled too. A routine or scheduled call of a destroyed behaviour never runs again.
//
//     World& world = World::get();           // the Runtime's
//     world.addToBuild(0, "Menu", buildMenu);
//     world.loadNow(0, LoadMode::Single);    // the first scene; later loads go through requestLoad
//     world.runStarts(); world.runUpdates();  // ... the Runtime's frame, phase by phase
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
    // Makes this world the current one (a programmer error while another one is). The destructor
    // tears everything down as an unload (behaviours hear onDisable and onDestroy, routines end)
    // and leaves no world current.
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The current world; a programmer error when there is none.
    static World& get();
    // The current world, or null.
    static World* current() { return current_; }

    // ---- Objects and components ---------------------------------------------------------
    // A new, active object under `parent` (in its scene), or a root of the scene being built,
    // else of the active scene, else of the survivors when no scene is loaded yet.
    Object* createObject(std::string name, Object* parent);
    // Adds a component; a behaviour joins the lists of the frame hooks in `hooks` (FrameHook
    // bits) and wakes at once when its object is active (or after the build, inside one).
    void attach(Object& object, std::shared_ptr<Component> component, unsigned hooks);
    // Switches the object's own flag; its subtree wakes (awake, onEnable) or is disabled (onDisable,
    // routines stopped) as its activity in the hierarchy changes.
    void setActive(Object& object, bool active);
    // After Object changed its parent: moves the subtree to the new parent's scene and applies the
    // new parent's activity.
    void parentChanged(Object& object);
    // After a behaviour's enabled flag changed: onEnable or onDisable when its object is active.
    void enabledChanged(Behaviour& behaviour);
    // Destroys the object and its subtree at the end of the frame (destroyPending).
    void destroyLater(Object& object);
    // Moves the object's root, with its whole tree, to the survivors' scene.
    void keepAcrossScenes(Object& object);
    // Runs `build`; behaviours that would wake inside it wake after it returns, in creation order.
    // Nests: the outermost call wakes them.
    void buildTogether(const std::function<void()>& build);
    // Every object active in the hierarchy and not destroyed: survivors first, then the loaded
    // scenes in load order, each in creation order.
    std::vector<Object*> activeObjects() const;
    // Inside a scene builder or buildTogether, where objects get their first state.
    bool isBuilding() const { return buildDepth_ > 0; }

    // ---- Routines -----------------------------------------------------------------------
    // Runs the routine to its first wait at once; 0 when it finished there or when the owner's
    // object is inactive or destroyed (then the log says so), else the routine's identifier.
    RoutineId startRoutine(Behaviour& owner, Routine routine);
    // Stops one routine of the owner, or all of them; a routine stopped while it runs ends at its
    // next wait.
    void stopRoutine(Behaviour& owner, RoutineId id);
    void stopRoutines(Behaviour& owner);

    // ---- Scheduled calls (scaled time; they run while their owner is switched off) ---------
    // Calls `fn` after `delay` seconds, then every `period` seconds when period > 0. Ignored
    // for an owner whose object is being destroyed.
    void schedule(Behaviour& owner, std::string name, double delay, double period, std::function<void()> fn);
    // Cancels the owner's calls named `name`, or all of its calls when `all`.
    void cancelScheduled(Behaviour& owner, std::string_view name, bool all);
    // Whether the owner has a pending call named `name` (any call when `any`).
    bool isScheduled(const Behaviour& owner, std::string_view name, bool any) const;

    // ---- Scenes -------------------------------------------------------------------------
    // Puts a scene in the build list under a build index (0 or more), replacing what was there.
    void addToBuild(int buildIndex, std::string name, SceneBuilder builder);
    int sceneCountInBuild() const { return int(buildList_.size()); }
    // The build index of the scene named `name`; -1 when none.
    int buildIndexOf(std::string_view name) const;
    // Loads (single: every loaded scene goes first, survivors stay; additive: on top) or unloads
    // a scene at the end of the frame, in the order asked. The index must be in the build list.
    void requestLoad(int buildIndex, LoadMode mode);
    void requestUnload(int buildIndex);
    // The scene new objects go to: the last one loaded singly (or, after it was unloaded, the
    // last one loaded); null when none is loaded.
    Scene* activeScene() const { return active_; }
    // The loaded scenes in load order, survivors not included.
    std::vector<Scene*> loadedScenes() const;
    // Loads a scene now (the runtime's first scene); otherwise loads wait for the end of the frame.
    void loadNow(int buildIndex, LoadMode mode);

    // ---- Frame phases, called by the Runtime in this order --------------------------------
    // Starts the behaviours queued since the last call (switched on and not started yet).
    void runStarts();
    // One pass of a frame hook over its list, live behaviours only; behaviours attached during
    // the pass wait for the next one.
    void runFixedUpdates();
    void runUpdates();
    // Resumes the routines whose wait is over (end-of-frame waits excepted).
    void resumeRoutines();
    // Runs the calls that are due, in order of due time, then of scheduling; a repeating call at
    // most once per frame.
    void runScheduled();
    void runLateUpdates();
    void runGui();
    // Resumes the routines waiting for the end of the frame.
    void resumeEndOfFrameRoutines();
    // Destroys what destroyLater asked for (onDisable, onDestroy, routines and calls ended),
    // until destruction hooks ask for no more.
    void destroyPending();
    // Carries out the loads and unloads asked for, until their hooks ask for no more.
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
