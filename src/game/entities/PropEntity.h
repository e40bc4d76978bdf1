#pragma once
// A logical entity with a place: position, angle (degrees) and a visual id, replicated through the prop
// part of its state unless the subclass replicates them itself (AutoSerializePositionAngle false). The angle
// is wrapped into 0..360 on the wire.

#include "game/core/MathUtils.h"
#include "game/core/Vector2D.h"
#include "game/entities/LogicalEntity.h"
#include "game/netstate/PropEntityNetState.h"

namespace skyrend::game {

template <class T, class U>
class PropEntity : public LogicalEntity<T, U> {
    static_assert(std::is_base_of_v<PropEntityNetState, U>, "prop states derive from PropEntityNetState");

public:
    virtual Vector2D Position() const { return _position; }
    // A NaN position is logged and still stored.
    virtual void SetPosition(const Vector2D& position) {
        _position = position;
        if (Vector2D::IsNaN(position)) {
            if (zarvo::IZarvoLog* logger = this->Logger()) {
                logger->LogError(
                    "Something tried to assign a NaN position to this PropEntity!! Stack trace: {0}",
                    this->Name());
            }
        }
    }
    virtual float Angle() const { return _angle; }
    virtual void SetAngle(float angle) { _angle = angle; }
    virtual bool AutoSerializePositionAngle() const { return true; }

    std::int32_t VisualID = 0;

    void Reset() override {
        _position = Vector2D::Zero;
        _angle = 0.0f;
        VisualID = 0;
        LogicalEntity<T, U>::Reset();
    }

protected:
    vireo::Pooled<U> GetEntityState(const vireo::IServerClient* client, bool isInitialState) override {
        vireo::Pooled<U> state = LogicalEntity<T, U>::GetEntityState(client, isInitialState);
        if (AutoSerializePositionAngle()) WritePropState(*state);
        return state;
    }

    void SetEntityState(const U& state, double timestamp) override {
        LogicalEntity<T, U>::SetEntityState(state, timestamp);
        if (AutoSerializePositionAngle()) ReadPropState(state);
    }

    void WritePropState(PropEntityNetState& state) const {
        state.VisualID = static_cast<std::uint16_t>(VisualID);
        const Vector2D position = Position();
        state.SetPosX(position.X);
        state.SetPosY(position.Y);
        const float wrapped = MathUtils::WrapAngle(Angle());
        state.SetAngle(wrapped >= 0.0f && wrapped <= 360.0f ? wrapped : 0.0f);  // a non-finite angle sends 0
    }

    void ReadPropState(const PropEntityNetState& state) {
        VisualID = state.VisualID;
        SetPosition(Vector2D(state.PosX(), state.PosY()));
        SetAngle(state.Angle());
    }

private:
    Vector2D _position;
    float _angle = 0.0f;
};

}  // namespace skyrend::game
