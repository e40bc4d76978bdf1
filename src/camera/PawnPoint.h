#pragma once
// A pawn of the match held by the camera across frames, and the point the rig follows on one. A pawn that is
// a scene component is held weakly: once its object is destroyed Get() answers none (its events went with
// it) and the point stays where the pawn was last seen. Any other pawn is held as it is.

#include "camera/CameraRig.h"
#include "engine/Object.h"
#include "engine/ObjectRef.h"
#include "online/client/IClientPawn.h"

namespace skyrend::presentation {

class HeldPawn {
public:
    HeldPawn() = default;
    explicit HeldPawn(online::IClientPawn* pawn) : HeldPawn(pawn, dynamic_cast<engine::Object*>(pawn)) {}

    online::IClientPawn* Get() const { return _inScene && !_object ? nullptr : _pawn; }
    // The pawn this was made for, destroyed or not: an identity, never to be read.
    const online::IClientPawn* Identity() const { return _pawn; }

private:
    HeldPawn(online::IClientPawn* pawn, engine::Object* object)
        : _pawn(pawn), _object(object), _inScene(object != nullptr) {}

    online::IClientPawn* _pawn = nullptr;
    engine::ObjectRef<engine::Object> _object;
    bool _inScene = false;
};

class PawnPoint final : public IFollowPoint {
public:
    explicit PawnPoint(online::IClientPawn& pawn) : _pawn(&pawn), _last(pawn.Position()) {}

    online::IClientPawn* Pawn() const { return _pawn.Get(); }
    const online::IClientPawn* Identity() const { return _pawn.Identity(); }
    // The presented position; the last one seen once the pawn is gone.
    engine::Vector3 FollowPosition() const override {
        if (const online::IClientPawn* pawn = _pawn.Get()) _last = pawn->Position();
        return _last;
    }

private:
    HeldPawn _pawn;
    mutable engine::Vector3 _last;
};

}  // namespace skyrend::presentation
