#pragma once
// The rows of a list made from their layout under the list's node and kept for reuse: the row at an index,
// made when the list is short of rows and shown; nullptr (logged by the owner) when it cannot be made.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "ui/layout/UiLayouts.h"
#include "ui/widgets/NodeDisplay.h"

namespace skyrend::ui {

template <class Row>
Row* PooledRowAt(const zarvo::ZarvoBehaviour& owner, std::vector<Row*>& rows, UiLayouts* layouts,
                 engine::Transform* parent, const std::string& layout, std::size_t index) {
    while (rows.size() <= index) {
        engine::GameObject* made =
            layouts != nullptr && parent != nullptr ? layouts->Instantiate(layout, *parent) : nullptr;
        Row* row = made != nullptr ? made->GetComponent<Row>() : nullptr;
        if (row == nullptr) {
            owner.LogError("Social: the row {0} could not be made", layout);
            return nullptr;
        }
        rows.push_back(row);
    }
    Row* row = engine::AliveOrNull(rows[index]);
    if (row != nullptr) ShowNode(&row->GetGameObject(), true);
    return row;
}

}  // namespace skyrend::ui
