#pragma once
// The frame-ticker registry: files an object into every pass whose interface it implements and
// forwards to the one MonoTicker of the process, on a scene object named "Ticker" kept across loads.

#include "foundation/tickers/ITicker.h"

namespace zarvo {

class MonoTicker;

class Ticker final : public ITicker {
public:
    static constexpr const char* TickerObjectName = "Ticker";

    // Creates the MonoTicker when none exists.
    Ticker();
    ~Ticker() override;

    void Add(IBaseTicker* tickable) override;
    void Remove(IBaseTicker* tickable) override;
    // Empties every list and destroys the ticker's scene object.
    void Dispose() override;

    // The MonoTicker of the process, or nullptr once it is gone.
    static MonoTicker* GetMonoTicker();

private:
    friend class MonoTicker;
    static MonoTicker*& Slot();
};

}  // namespace zarvo
