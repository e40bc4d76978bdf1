#pragma once
// The sound slots of one object, filled from the match's sound table (AudioEventLibrary::Assigned) when
// the object's context injects it: the recipe that builds the object names each slot and the field it
// fills. A slot the table leaves out, or a context without the library, leaves its field as it was. The
// fields belong to components of the same object (or objects that live at least as long), and are filled
// once, at injection.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace engine {
class GameObject;
}
namespace zarvo {
class Context;
}

namespace skyrend::app {

class AudioEvent;
class AudioEventLibrary;

class AudioSlots final : public zarvo::ZarvoBehaviour, public zarvo::IPullInject {
public:
    using Field = std::shared_ptr<const AudioEvent>;

    // A slots component on `object`, listed in `context`, whose injection fills the fields.
    static AudioSlots& AddTo(engine::GameObject& object, zarvo::Context& context);

    // `field` gets the event the table assigns to `slot`.
    AudioSlots& Give(std::string slot, Field& field);
    // Fills every field from `events`.
    void Fill(const AudioEventLibrary& events) const;
    void PullInject(zarvo::IContainer& container) override;

    const std::vector<std::pair<std::string, Field*>>& Slots() const { return _slots; }

private:
    std::vector<std::pair<std::string, Field*>> _slots;
};

}  // namespace skyrend::app
