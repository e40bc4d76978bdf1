#pragma once
// Base of the system's scene components: a cached transform, logging through the global logger
// (the engine console when none is set), removal from the frame ticker on destruction, and
// stoppable routines.

#include <exception>
#include <string_view>

#include "engine/MonoBehaviour.h"
#include "engine/Transform.h"
#include "foundation/di/ZarvoCoroutine.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/tickers/ITicker.h"

namespace zarvo {

class ZarvoBehaviour : public engine::MonoBehaviour {
public:
    // The transform cached when the component woke (the live one before that).
    engine::Transform& Transform() const { return _transform != nullptr ? *_transform : GetTransform(); }

    static IZarvoLog* Logger();
    static ITicker* Ticker();

    void Log(std::string_view format, const LogArgs& args = {}) const;
    void LogWarning(std::string_view format, const LogArgs& args = {}) const;
    void LogError(std::string_view format, const LogArgs& args = {}) const;
    void LogException(const std::exception& exception) const;
    template <class A, class... Rest>
    void Log(std::string_view format, const A& a, const Rest&... rest) const {
        Log(format, LogArgs{ToLogText(a), ToLogText(rest)...});
    }
    template <class A, class... Rest>
    void LogWarning(std::string_view format, const A& a, const Rest&... rest) const {
        LogWarning(format, LogArgs{ToLogText(a), ToLogText(rest)...});
    }
    template <class A, class... Rest>
    void LogError(std::string_view format, const A& a, const Rest&... rest) const {
        LogError(format, LogArgs{ToLogText(a), ToLogText(rest)...});
    }

    // Logs "<objName> is null!" when `object` is missing or a destroyed scene object.
    void LogIfNull(const void* object, std::string_view objName) const;
    void LogIfNull(const engine::Object* object, std::string_view objName) const;

    ZarvoCoroutine ZarvoStartCoroutine(engine::Routine coroutine) {
        return ZarvoCoroutine(*this, std::move(coroutine));
    }
    template <class T>
    ZarvoCoroutineOf<T> ZarvoStartCoroutine(engine::Routine coroutine) {
        return ZarvoCoroutineOf<T>(*this, std::move(coroutine));
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Transform* _transform = nullptr;
};

}  // namespace zarvo
