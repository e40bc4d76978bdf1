#pragma once
// Texture atlases keyed by a shader (atlas) id, for drawing many pieces with one material: packed
// automatically (textures in order, left to right in rows as tall as their tallest, no padding; one that
// does not fit gets an empty region) or placed by hand
// left to right, row by row. Each texture's region is remembered by name; the atlas's material uses the
// shader named by the id. BaseBatchObject draws a piece of such an atlas.
//
// Not built: the mesh combiner, which needs skinned meshes the engine does not have.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Math.h"
#include "engine/MonoBehaviour.h"

namespace engine {
class GameObject;
class Material;
class Texture2D;
}  // namespace engine

namespace skyrend::effects {

struct RegionAtlas {
    float _x = 0.0f;
    float _y = 0.0f;
    float _width = 0.0f;
    float _height = 0.0f;
    float _u1 = 0.0f;
    float _v1 = 0.0f;
    float _u2 = 0.0f;
    float _v2 = 0.0f;
    std::string _name;

    // A texture coordinate of the source texture (0..1) in the atlas.
    engine::Vector2 ToRectCoordinates(float x, float y) const {
        return {_u1 + x * (_u2 - _u1), _v1 + y * (_v2 - _v1)};
    }
};

class TexturePacker {
public:
    // One region per texture, in order (a missing texture gets an empty region). An id is packed once.
    void PackTextures(const std::vector<std::shared_ptr<engine::Texture2D>>& textures,
                      const std::string& atlasId, int maxWidth, int maxHeight);
    // The objects' renderers' main textures; nothing when the id has an atlas already.
    void PackSprites(const std::vector<engine::GameObject*>& objects, const std::string& atlasId,
                     int maxWidth, int maxHeight);

    void BeginPack(int width, int height, const std::string& atlasId);
    void PackTexture(const std::shared_ptr<engine::Texture2D>& texture, const std::string& regionId);
    void PackObject(engine::GameObject& object, const std::string& regionId);
    void EndPack();

    // The first region of that name; an all-zero region without a name when there is none.
    RegionAtlas GetRegion(const std::string& atlasId, const std::string& regionName) const;
    std::shared_ptr<engine::Material> GetBatchMaterial(const std::string& atlasId) const;
    std::shared_ptr<engine::Texture2D> GetAtlas(const std::string& atlasId) const;
    // Overwrites a region's pixels, row by row from the bottom.
    void SetRegion(const std::string& atlasId, const std::string& regionName,
                   const std::vector<engine::Color>& colours);
    void Dispose();

private:
    void EnsureMaterial(const std::string& atlasId, const std::shared_ptr<engine::Texture2D>& atlas);

    std::map<std::string, std::vector<RegionAtlas>> _atlasRegions;
    std::map<std::string, std::shared_ptr<engine::Material>> _packedMaterials;
    std::map<std::string, std::shared_ptr<engine::Texture2D>> _repackedTextures;
    int _currentWriteWidth = 0;
    int _currentWriteHeight = 0;
    int _currentMaxWidth = 0;
    int _currentMaxHeight = 0;
    std::string _currentShaderId;
};

// Takes its material and, for a sprite renderer, a sprite cut from the material's atlas.
class BaseBatchObject : public engine::MonoBehaviour {
public:
    static constexpr float PixelsPerUnit = 32.0f;

    std::string _batchId;

    const std::string& BatchID() const { return _batchId; }
    void SetBatchInfo(std::shared_ptr<engine::Material> material, const RegionAtlas& region);
};

}  // namespace skyrend::effects
