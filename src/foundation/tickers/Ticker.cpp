#include "foundation/tickers/Ticker.h"

#include <algorithm>
#include <string>
#include <typeinfo>

#include "engine/GameObject.h"
#include "foundation/tickers/FrameTicker.h"
#include "foundation/tickers/MonoTicker.h"
#include "foundation/util/DevelopmentBuild.h"
#include "foundation/util/Reflection.h"

namespace zarvo {

std::shared_ptr<ITicker> CreateFrameTicker() {
    return std::make_shared<Ticker>();
}

MonoTicker*& Ticker::Slot() {
    static MonoTicker* ticker = nullptr;
    return ticker;
}

MonoTicker* Ticker::GetMonoTicker() {
    return engine::AliveOrNull(Slot());
}

Ticker::Ticker() {
    if (GetMonoTicker() != nullptr) return;
    auto& object = engine::GameObject::Create(TickerObjectName);
    Slot() = &object.AddComponent<MonoTicker>();
    engine::Object::DontDestroyOnLoad(object);
}

Ticker::~Ticker() = default;

void Ticker::Add(IBaseTicker* tickable) {
    MonoTicker* ticker = GetMonoTicker();
    if (ticker == nullptr || tickable == nullptr) return;
    if (auto* t = dynamic_cast<ITickable*>(tickable)) ticker->AddTick(t);
    if (auto* t = dynamic_cast<IFixedTickable*>(tickable)) ticker->AddFixedTick(t);
    if (auto* t = dynamic_cast<ILateTickable*>(tickable)) ticker->AddLateTick(t);
    if (auto* t = dynamic_cast<IVariableTickable*>(tickable)) ticker->AddVariableTick(t);
    if (auto* t = dynamic_cast<IGizmoTicker*>(tickable)) ticker->AddGizmoTick(t);
}

void Ticker::Remove(IBaseTicker* tickable) {
    MonoTicker* ticker = GetMonoTicker();
    if (ticker == nullptr || tickable == nullptr) return;
    if (auto* t = dynamic_cast<ITickable*>(tickable)) ticker->RemoveTick(t);
    if (auto* t = dynamic_cast<IFixedTickable*>(tickable)) ticker->RemoveFixedTick(t);
    if (auto* t = dynamic_cast<ILateTickable*>(tickable)) ticker->RemoveLateTick(t);
    if (auto* t = dynamic_cast<IVariableTickable*>(tickable)) ticker->RemoveVariableTick(t);
    if (auto* t = dynamic_cast<IGizmoTicker*>(tickable)) ticker->RemoveGizmoTick(t);
}

void Ticker::Dispose() {
    if (MonoTicker* ticker = GetMonoTicker()) {
        ticker->Clear();
        engine::Object::Destroy(ticker->GetGameObject());
    }
    Slot() = nullptr;
}

// --- MonoTicker ---

template <class T>
void MonoTicker::Add(List<T>& list, T* tickable) {
    if constexpr (IsDevelopmentBuild) {
        if (tickable != nullptr &&
            std::find(list.entries.begin(), list.entries.end(), tickable) != list.entries.end()) {
            const auto* component = dynamic_cast<const engine::Component*>(tickable);
            LogWarning("Found a duplicate {0} already in the list! Type: {1} Name: {2}", NameOf(typeid(T)),
                       NameOf(typeid(*tickable)),
                       component != nullptr ? component->GetName() : std::string());
        }
    }
    list.entries.push_back(tickable);
}

template <class T>
void MonoTicker::Remove(List<T>& list, T* tickable) {
    auto it = std::find(list.entries.begin(), list.entries.end(), tickable);
    if (it == list.entries.end()) return;
    if (list.inPass) {
        *it = nullptr;  // compacted when the pass ends
        list.holes = true;
    } else {
        list.entries.erase(it);
    }
}

template <class T>
std::size_t MonoTicker::Count(const List<T>& list) {
    return static_cast<std::size_t>(std::count_if(list.entries.begin(), list.entries.end(),
                                                  [](const T* entry) { return entry != nullptr; }));
}

std::size_t MonoTicker::TickableCount() const {
    return Count(_tickables);
}

template <class T>
void MonoTicker::EndPass(List<T>& list) {
    list.inPass = false;
    if (list.holes) {
        std::erase(list.entries, nullptr);
        list.holes = false;
    }
}

template <class T, class Call>
void MonoTicker::ReversePass(List<T>& list, Call call) {
    if (list.entries.empty()) return;  // nothing to mark or compact
    list.inPass = true;
    struct End {
        List<T>& list;
        ~End() { EndPass(list); }
    } end{list};
    for (std::size_t i = list.entries.size(); i-- > 0;) {
        if (i >= list.entries.size()) continue;  // the list was cleared during the pass
        if (T* entry = list.entries[i]) call(entry);
    }
}

void MonoTicker::RunFramePass() {
    if (!_variableTickables.entries.empty()) {
        _variableTickables.inPass = true;
        struct End {
            List<IVariableTickable>& list;
            ~End() { EndPass(list); }
        } end{_variableTickables};
        const std::size_t count = _variableTickables.entries.size();
        for (std::size_t i = 0; i < count && i < _variableTickables.entries.size(); ++i) {
            IVariableTickable* entry = _variableTickables.entries[i];
            if (entry != nullptr && entry->ConditionalRate()) entry->VariableTick();
        }
    }
    ReversePass(_tickables, [](ITickable* t) { t->Tick(); });
}

void MonoTicker::RunLatePass() {
    ReversePass(_lateTickables, [](ILateTickable* t) { t->LateTick(); });
}

void MonoTicker::RunFixedPass() {
    ReversePass(_fixedTickables, [](IFixedTickable* t) { t->FixedTick(); });
}

void MonoTicker::RunGizmoPass() {
    ReversePass(_gizmoTickables, [](IGizmoTicker* t) { t->OnDrawGizmos(); });
}

template <class T>
void MonoTicker::RemoveExact(List<T>& list, std::type_index type) {
    for (std::size_t i = list.entries.size(); i-- > 0;) {
        T* entry = list.entries[i];
        if (entry != nullptr && std::type_index(typeid(*entry)) == type) {
            if (list.inPass) {
                list.entries[i] = nullptr;
                list.holes = true;
            } else {
                list.entries.erase(list.entries.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
}

void MonoTicker::RemoveAny(std::type_index type) {
    RemoveExact(_tickables, type);
    RemoveExact(_fixedTickables, type);
    RemoveExact(_lateTickables, type);
    RemoveExact(_variableTickables, type);
    RemoveExact(_gizmoTickables, type);
}

template <class T>
static void ClearList(T& list) {
    if (list.inPass) {
        std::fill(list.entries.begin(), list.entries.end(), nullptr);
        list.holes = true;
    } else {
        list.entries.clear();
    }
}

void MonoTicker::Clear() {
    ClearList(_tickables);
    ClearList(_fixedTickables);
    ClearList(_lateTickables);
    ClearList(_variableTickables);
    ClearList(_gizmoTickables);
}

void MonoTicker::OnDestroy() {
    Clear();
    if (Ticker::Slot() == this) Ticker::Slot() = nullptr;
    ZarvoBehaviour::OnDestroy();
}

}  // namespace zarvo
