#pragma once
// The scene component that walks the tick lists on the engine's frame, late, fixed and gizmo callbacks.
//
// Order: variable tickables front to back (only while ConditionalRate is true), then tickables back to
// front; late, fixed and gizmo passes back to front. An entry added during a pass waits for the next pass
// of its kind. An entry removed during a pass leaves an empty slot that the pass skips and that is
// compacted when the pass ends, so no entry is visited twice and no remaining entry is missed.

#include <cstddef>
#include <typeindex>
#include <vector>

#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/tickers/ITickable.h"

namespace zarvo {

class MonoTicker : public ZarvoBehaviour {
public:
    void AddTick(ITickable* tickable) { Add(_tickables, tickable); }
    void RemoveTick(ITickable* tickable) { Remove(_tickables, tickable); }
    void AddFixedTick(IFixedTickable* tickable) { Add(_fixedTickables, tickable); }
    void RemoveFixedTick(IFixedTickable* tickable) { Remove(_fixedTickables, tickable); }
    void AddLateTick(ILateTickable* tickable) { Add(_lateTickables, tickable); }
    void RemoveLateTick(ILateTickable* tickable) { Remove(_lateTickables, tickable); }
    void AddVariableTick(IVariableTickable* tickable) { Add(_variableTickables, tickable); }
    void RemoveVariableTick(IVariableTickable* tickable) { Remove(_variableTickables, tickable); }
    void AddGizmoTick(IGizmoTicker* tickable) { Add(_gizmoTickables, tickable); }
    void RemoveGizmoTick(IGizmoTicker* tickable) { Remove(_gizmoTickables, tickable); }

    void Clear();
    // Removes every entry whose exact type is `type` (entries of derived types stay).
    void RemoveAny(std::type_index type);

    // Entries registered in the per-frame pass (duplicates counted), for diagnostics.
    std::size_t TickableCount() const;

    // Drives the passes; the engine calls these through the component hooks.
    void RunFramePass();
    void RunLatePass();
    void RunFixedPass();
    void RunGizmoPass();

protected:
    void Update() override { RunFramePass(); }
    void LateUpdate() override { RunLatePass(); }
    void FixedUpdate() override { RunFixedPass(); }
    void OnDrawGizmos() override { RunGizmoPass(); }
    void OnDestroy() override;

private:
    template <class T>
    struct List {
        std::vector<T*> entries;
        bool inPass = false;
        bool holes = false;
    };

    // Development builds warn when the object is already in the list; it is appended either way.
    template <class T>
    void Add(List<T>& list, T* tickable);
    template <class T>
    static void Remove(List<T>& list, T* tickable);
    template <class T>
    static std::size_t Count(const List<T>& list);
    template <class T, class Call>
    static void ReversePass(List<T>& list, Call call);
    template <class T>
    static void EndPass(List<T>& list);
    template <class T>
    static void RemoveExact(List<T>& list, std::type_index type);

    List<ITickable> _tickables;
    List<IFixedTickable> _fixedTickables;
    List<ILateTickable> _lateTickables;
    List<IVariableTickable> _variableTickables;
    List<IGizmoTicker> _gizmoTickables;
};

}  // namespace zarvo
