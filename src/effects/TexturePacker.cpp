/*
 * Copies many textures into one atlas per id and remembers where each landed, so that pieces can
 * be drawn with a shared material. PackTextures and PackSprites do this in one call; by hand,
 * BeginPack comes first, then PackTexture or PackObject, then EndPack, with the write cursor and
 * current id kept in members between the calls. Both ways fill the same three maps, keyed by atlas
 * id, which the lookups and SetRegion then read. SetBatchInfo takes a material and a region and
 * puts them on a renderer.
 */
#include "effects/TexturePacker.h"

#include <algorithm>

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/Shader.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Texture.h"

namespace skyrend::effects {

namespace {

constexpr std::string_view FallbackShader = "Unlit/Transparent";

// Clips at the target's right and upper edges. A start beyond an edge makes the width or height
// negative, so the loops don't run. atX and atY must not be negative, since nothing clips on that
// side.
void Copy(const engine::Texture2D& from, engine::Texture2D& to, int atX, int atY) {
    const int width = std::min(from.Width(), to.Width() - atX);
    const int height = std::min(from.Height(), to.Height() - atY);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) to.SetPixel(atX + x, atY + y, from.GetPixel(x, y));
    }
}

// Keeps the rectangle in pixels, for cutting sprites and rewriting pixels, and as fractions of the
// atlas, for texture coordinates. A 64x32 piece at (128, 0) in a 256x256 atlas gets u from 0.5 to
// 0.75 and v from 0 to 0.125.
RegionAtlas Region(int x, int y, int width, int height, int atlasWidth, int atlasHeight, std::string name) {
    const auto w = static_cast<float>(atlasWidth);
    const auto h = static_cast<float>(atlasHeight);
    return {static_cast<float>(x),
            static_cast<float>(y),
            static_cast<float>(width),
            static_cast<float>(height),
            static_cast<float>(x) / w,
            static_cast<float>(y) / h,
            static_cast<float>(x + width) / w,
            static_cast<float>(y + height) / h,
            std::move(name)};
}

// Nullptr when there is no renderer, no shared material, or a main texture that is not a
// Texture2D; the packing methods accept that as a missing texture.
std::shared_ptr<engine::Texture2D> MainTexture(engine::GameObject& object) {
    auto* renderer = object.GetComponent<engine::Renderer>();
    if (renderer == nullptr || !renderer->GetSharedMaterial()) return nullptr;
    return std::dynamic_pointer_cast<engine::Texture2D>(renderer->GetSharedMaterial()->GetMainTexture());
}

// The atlas id names the material's shader; one the engine lacks would make no material at all, so the
// atlas is then drawn with the plain textured one.
std::shared_ptr<engine::Material> MaterialFor(const std::string& atlasId) {
    if (engine::Shader::Find(atlasId) != nullptr) return std::make_shared<engine::Material>(atlasId);
    engine::Console::LogError("Shader " + atlasId + " not found; the atlas uses " +
                              std::string(FallbackShader));
    return std::make_shared<engine::Material>(FallbackShader);
}

}  // namespace

// An existing material is kept and only pointed at the new atlas, so whoever already holds it
// draws from the new atlas too.
void TexturePacker::EnsureMaterial(const std::string& atlasId,
                                   const std::shared_ptr<engine::Texture2D>& atlas) {
    auto& material = _packedMaterials[atlasId];
    if (!material) material = MaterialFor(atlasId);
    material->SetMainTexture(atlas);
}

void TexturePacker::PackTextures(const std::vector<std::shared_ptr<engine::Texture2D>>& textures,
                                 const std::string& atlasId, int maxWidth, int maxHeight) {
    engine::Console::LogError("CREATING TEXTURE ATLAS FOR SHADER " + atlasId);
    // A repeated id leaves the first atlas and its regions untouched, even if the textures differ.
    if (_repackedTextures.contains(atlasId) || maxWidth <= 0 || maxHeight <= 0) return;
    auto atlas = std::make_shared<engine::Texture2D>(maxWidth, maxHeight);
    atlas->name = atlasId;
    std::vector<RegionAtlas>& regions = _atlasRegions[atlasId];
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (const auto& texture : textures) {
        if (!texture) {
            // The empty entry keeps region i matched to texture i.
            regions.emplace_back();
            continue;
        }
        // Starts a new row above the tallest piece of the last one. With a width of 256, pieces of
        // 100x50, 100x80 and 100x40 land at (0, 0), (100, 0) and (0, 80), as 200 + 100 would pass
        // the edge.
        if (x + texture->Width() > maxWidth) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        // Checked after the row change, so a piece too wide even for an empty row ends here. Its
        // region has a name but no size, and the cursor does not advance, so a later, smaller
        // piece can still take the place.
        if (texture->Width() > maxWidth || y + texture->Height() > maxHeight) {
            regions.emplace_back()._name = texture->name;
            continue;
        }
        Copy(*texture, *atlas, x, y);
        regions.push_back(
            Region(x, y, texture->Width(), texture->Height(), maxWidth, maxHeight, texture->name));
        x += texture->Width();
        rowHeight = std::max(rowHeight, texture->Height());
    }
    atlas->Apply();
    _repackedTextures.emplace(atlasId, atlas);
    if (!_packedMaterials.contains(atlasId)) EnsureMaterial(atlasId, atlas);
}

void TexturePacker::PackSprites(const std::vector<engine::GameObject*>& objects, const std::string& atlasId,
                                int maxWidth, int maxHeight) {
    // Checked here as well as in PackTextures, to spare collecting the textures for nothing.
    if (_repackedTextures.contains(atlasId)) return;
    std::vector<std::shared_ptr<engine::Texture2D>> textures;
    textures.reserve(objects.size());
    for (engine::GameObject* object : objects)
        textures.push_back(object != nullptr ? MainTexture(*object) : nullptr);
    PackTextures(textures, atlasId, maxWidth, maxHeight);
}

// Unlike PackTextures, this replaces an atlas already stored under the id. A new material has no
// atlas texture until EndPack sets it, and a kept one goes on showing its earlier atlas until
// then.
void TexturePacker::BeginPack(int width, int height, const std::string& atlasId) {
    _currentMaxWidth = width;
    _currentMaxHeight = height;
    _currentWriteWidth = 0;
    _currentWriteHeight = 0;
    auto atlas = std::make_shared<engine::Texture2D>(width, height);
    atlas->name = atlasId;
    _repackedTextures[atlasId] = atlas;
    _currentShaderId = atlasId;
    if (!_packedMaterials.contains(atlasId)) _packedMaterials[atlasId] = MaterialFor(atlasId);
}

void TexturePacker::PackTexture(const std::shared_ptr<engine::Texture2D>& texture,
                                const std::string& regionId) {
    // A missing texture leaves no region and does not move the cursor, so unlike in PackTextures
    // the regions may not match the caller's list by index; look them up by name.
    if (!texture || _currentShaderId.empty()) return;
    const std::shared_ptr<engine::Texture2D>& atlas = _repackedTextures[_currentShaderId];
    Copy(*texture, *atlas, _currentWriteWidth, _currentWriteHeight);
    _atlasRegions[_currentShaderId].push_back(Region(_currentWriteWidth, _currentWriteHeight,
                                                     texture->Width(), texture->Height(), _currentMaxWidth,
                                                     _currentMaxHeight, regionId));
    _currentWriteWidth += texture->Width();
    // The row closes only once its width is used up, and the piece that closes it sets the step
    // upwards. In an atlas 256 wide, the fourth 64x32 piece brings the cursor to 256, so the next
    // goes to (0, 32). Callers should use pieces of one height that fill the row exactly.
    if (_currentWriteWidth >= _currentMaxWidth) {
        _currentWriteWidth = 0;
        _currentWriteHeight += texture->Height();
    }
}

void TexturePacker::PackObject(engine::GameObject& object, const std::string& regionId) {
    if (_currentShaderId.empty()) {
        engine::Console::LogError("Main Texture was null when attempting to pack it!");
        return;
    }
    PackTexture(MainTexture(object), regionId);
}

void TexturePacker::EndPack() {
    _currentWriteWidth = _currentWriteHeight = 0;
    _currentMaxWidth = _currentMaxHeight = 0;
    if (!_currentShaderId.empty()) {
        const std::shared_ptr<engine::Texture2D>& atlas = _repackedTextures[_currentShaderId];
        atlas->Apply();
        EnsureMaterial(_currentShaderId, atlas);
    }
    // Cleared last, because the atlas is looked up by this id above. From here PackTexture ignores
    // calls until the next BeginPack.
    _currentShaderId.clear();
}

// A piece that did not fit in PackTextures is found by name as well, but with zero width and
// height, so check the size before drawing.
RegionAtlas TexturePacker::GetRegion(const std::string& atlasId, const std::string& regionName) const {
    const auto found = _atlasRegions.find(atlasId);
    if (found == _atlasRegions.end()) return {};
    for (const RegionAtlas& region : found->second) {
        if (region._name == regionName) return region;
    }
    return {};
}

std::shared_ptr<engine::Material> TexturePacker::GetBatchMaterial(const std::string& atlasId) const {
    const auto found = _packedMaterials.find(atlasId);
    return found == _packedMaterials.end() ? nullptr : found->second;
}

// Ownership is shared, so an atlas handed out here outlives Dispose.
std::shared_ptr<engine::Texture2D> TexturePacker::GetAtlas(const std::string& atlasId) const {
    const auto found = _repackedTextures.find(atlasId);
    return found == _repackedTextures.end() ? nullptr : found->second;
}

void TexturePacker::SetRegion(const std::string& atlasId, const std::string& regionName,
                              const std::vector<engine::Color>& colours) {
    const std::shared_ptr<engine::Texture2D> atlas = GetAtlas(atlasId);
    if (!atlas) return;
    // An unknown name gives a region of zero size, so the loops below write nothing.
    const RegionAtlas region = GetRegion(atlasId, regionName);
    const auto x0 = static_cast<int>(region._x);
    const auto y0 = static_cast<int>(region._y);
    const auto width = static_cast<int>(region._width);
    const auto height = static_cast<int>(region._height);
    // Only as many pixels as were given, and none outside the atlas.
    std::size_t next = 0;
    for (int y = 0; y < height; ++y) {
        // The colour index also advances for pixels outside the atlas, which keeps later rows in
        // step. Three colours for a 2x2 region fill the lower row and the left pixel of the upper
        // one; the last pixel keeps its old colour.
        for (int x = 0; x < width && next < colours.size(); ++x, ++next) {
            if (x0 + x < atlas->Width() && y0 + y < atlas->Height())
                atlas->SetPixel(x0 + x, y0 + y, colours[next]);
        }
    }
    atlas->Apply();
}

// Forgets the ids as well, so PackTextures can build them again.
void TexturePacker::Dispose() {
    _atlasRegions.clear();
    _packedMaterials.clear();
    _repackedTextures.clear();
}

// Any renderer takes the material, but only a sprite renderer gets a sprite, cut by the region's
// pixel rectangle with its pivot in the centre. At 32 pixels per unit, a 64-pixel-wide region
// becomes 2 units wide. With a null material or one without a Texture2D, the sprite stays as it
// was.
void BaseBatchObject::SetBatchInfo(std::shared_ptr<engine::Material> material, const RegionAtlas& region) {
    auto* renderer = GetGameObject().GetComponent<engine::Renderer>();
    if (renderer == nullptr) {
        engine::Console::LogError(GetGameObject().GetName() + " does not own a renderer component.");
        return;
    }
    renderer->SetSharedMaterial(material);
    auto* sprites = dynamic_cast<engine::SpriteRenderer*>(renderer);
    if (sprites == nullptr || !material) return;
    auto atlas = std::dynamic_pointer_cast<engine::Texture2D>(material->GetMainTexture());
    if (!atlas) return;
    sprites->SetSprite(engine::Sprite::Create(atlas, {region._x, region._y, region._width, region._height},
                                              {0.5f, 0.5f}, PixelsPerUnit));
}

}  // namespace skyrend::effects
