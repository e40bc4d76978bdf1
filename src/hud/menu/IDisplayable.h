#pragma once
// A panel that can be shown and hidden.

namespace skyrend::hud {

class IDisplayable {
public:
    virtual ~IDisplayable() = default;
    virtual bool Visible() const = 0;
    virtual void Display(bool show) = 0;
};

}  // namespace skyrend::hud
