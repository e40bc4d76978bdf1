/*
 * Turns the bytes of an atlas bundle into engine sprites, and can also repack one sprite as a
 * bundle or load an atlas shipped with the application. In a reader, ReadAll and Sprite both go
 * through ReadRecord, which checks the JSON, gets the texture from Page and tests the rectangle
 * against its size. Page keeps what DecodePage gave for the life of the reader, while DecodePage
 * shares live textures between readers through a locked static map. A failing step puts its reason
 * in _error, and its callers just pass the empty result up. The private steps use _inner
 * unchecked, so ReadAll and Sprite must test it first.
 */
#include "app/content/SpriteAtlasReader.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <span>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Console.h"
#include "engine/Resources.h"

namespace skyrend::app {

namespace {

using nlohmann::json;

// Entry kinds inside the inner bundle. ReadAll passes over an entry of neither kind without an
// error.
constexpr const char* PageType = "Texture";
constexpr const char* SpriteType = "Sprite";

// A number a float holds: JSON numbers past the float's range are refused, not cast.
std::optional<float> ReadFloat(const json& value) {
    if (!value.is_number()) return std::nullopt;
    const double number = value.get<double>();
    // The range is tested on the double because casting a value outside the float's range is
    // undefined behaviour: 1e39 is refused, as the largest float is about 3.4e38.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(number);
}

// Exactly two numbers: [0.5, 1] is read, while [0.5] and ["0.5", 1] give none.
std::optional<engine::Vector2> ReadVector(const json& value) {
    if (!value.is_array() || value.size() != 2) return std::nullopt;
    const std::optional<float> x = ReadFloat(value[0]);
    const std::optional<float> y = ReadFloat(value[1]);
    if (!x || !y) return std::nullopt;
    return engine::Vector2{*x, *y};
}

// Checks only that there are four numbers a float holds. Signs and bounds are left to the caller,
// because ReadRecord also uses this for the border, whose numbers are not a rectangle.
std::optional<engine::Rect> ReadRect(const json& value) {
    if (!value.is_array() || value.size() != 4) return std::nullopt;
    float r[4];
    for (std::size_t i = 0; i < 4; ++i) {
        const std::optional<float> number = ReadFloat(value[i]);
        if (!number) return std::nullopt;
        r[i] = *number;
    }
    return engine::Rect{r[0], r[1], r[2], r[3]};
}

}  // namespace

std::optional<engine::Vector2> DecodedSpriteAtlas::Point(std::string_view sprite,
                                                         std::string_view point) const {
    // The maps compare with std::less<>, so a string_view is looked up without building a string.
    // A sprite without points has an empty inner map and ends in the second test, not this one.
    const auto found = Points.find(sprite);
    if (found == Points.end()) return std::nullopt;
    const auto at = found->second.find(point);
    if (at == found->second.end()) return std::nullopt;
    return at->second;
}

SpriteAtlasReader::SpriteAtlasReader(BundleAsset atlas) : _name(std::move(atlas.Name)) {
    // A wrong type skips the opening, so _inner stays empty. An empty _inner is what marks the
    // reader as unusable in ReadAll and Sprite.
    if (atlas.Type != AssetType) {
        _openError = "sprite atlas " + _name + ": the asset is a " + atlas.Type + ", not a " + AssetType;
    } else if (!(_inner = AssetBundleReader::Open(std::move(atlas.Bytes)))) {
        _openError = "sprite atlas " + _name + ": its pages and sprites are no readable bundle";
    }
    _error = _openError;
}

// Takes only the reason and puts the atlas name before it, so callers must not name the atlas
// themselves. It replaces the error of the read before.
void SpriteAtlasReader::Fail(std::string reason) {
    _error = "sprite atlas " + _name + ": " + std::move(reason);
}

std::optional<DecodedSpriteAtlas> SpriteAtlasReader::ReadAll() {
    if (!_inner) {
        _error = _openError;
        return std::nullopt;
    }
    // Pages go first, so that a page which does not decode fails the atlas even when no sprite
    // uses it. The sprites below then find their pages already in _pages.
    for (const AssetBundleReader::Entry& entry : _inner->Entries()) {
        if (entry.Type == PageType && !Page(entry.Name)) return std::nullopt;
    }
    DecodedSpriteAtlas atlas;
    atlas.Sprites = std::make_shared<engine::SpriteAtlas>();
    atlas.Sprites->name = _name;
    for (const AssetBundleReader::Entry& entry : _inner->Entries()) {
        if (entry.Type != SpriteType) continue;
        std::optional<Record> record = ReadRecord(entry);
        if (!record) return std::nullopt;
        atlas.Points.emplace(entry.Name, std::move(record->Points));
        atlas.Sprites->Add(std::move(record->Sprite));
    }
    // Cleared only once everything has been read, since a reader used again may still hold the
    // reason of an earlier failed read.
    _error.clear();
    return atlas;
}

std::shared_ptr<engine::Sprite> SpriteAtlasReader::Sprite(std::string_view name) {
    if (!_inner) {
        _error = _openError;
        return nullptr;
    }
    const AssetBundleReader::Entry* entry = _inner->Find(name);
    // Pages and sprites share one set of names in the bundle, so the name of a page is found here
    // too and must be refused by its type.
    if (entry == nullptr || entry->Type != SpriteType) {
        Fail("it has no sprite " + std::string(name));
        return nullptr;
    }
    std::optional<Record> record = ReadRecord(*entry);
    if (!record) return nullptr;
    _error.clear();
    return std::move(record->Sprite);
}

// Builds one sprite from its entry, checking the cheap JSON fields before the page is decoded.
// Each way out with none has set _error first, either here or in Page.
std::optional<SpriteAtlasReader::Record> SpriteAtlasReader::ReadRecord(
    const AssetBundleReader::Entry& entry) {
    const std::optional<std::string> bytes = _inner->Read(entry);
    if (!bytes) {
        Fail("the record of sprite " + entry.Name + " is corrupt");
        return std::nullopt;
    }
    // With exceptions off, malformed text gives a discarded value instead of a throw. That value
    // is no object, so every field below is missing and the record is refused by the check of the
    // required fields.
    const json record = json::parse(*bytes, nullptr, false);
    // The pointer returned points into record, so it is good only while record lives and is left
    // unchanged.
    const auto field = [&record](const char* key) -> const json* {
        if (!record.is_object()) return nullptr;
        const auto found = record.find(key);
        return found != record.end() ? &*found : nullptr;
    };
    const json* texture = field("Texture");
    const json* rectField = field("Rect");
    const json* pivotField = field("Pivot");
    const json* ppuField = field("PixelsPerUnit");
    const std::optional<float> pixelsPerUnit = ppuField ? ReadFloat(*ppuField) : std::nullopt;
    const std::optional<engine::Rect> rect = rectField ? ReadRect(*rectField) : std::nullopt;
    const std::optional<engine::Vector2> pivot = pivotField ? ReadVector(*pivotField) : std::nullopt;
    if (texture == nullptr || !texture->is_string() || !rect || !pivot || !pixelsPerUnit) {
        Fail("the record of sprite " + entry.Name +
             " is not {\"Texture\", \"Rect\": [x, y, w, h], \"Pivot\": [x, y], \"PixelsPerUnit\"}");
        return std::nullopt;
    }
    // ReadFloat lets very small numbers through, and 1e-60 becomes 0.0f in the cast, so it is
    // refused here together with zero and negatives. The message prints the number as the JSON
    // holds it, not the cast one.
    if (!(*pixelsPerUnit > 0.0f)) {
        Fail("sprite " + entry.Name + " has a scale of " + ppuField->dump() + " pixels per unit");
        return std::nullopt;
    }
    Record read;
    if (const json* points = field("Points")) {
        if (!points->is_object()) {
            Fail("the points of sprite " + entry.Name + " are not an object");
            return std::nullopt;
        }
        for (const auto& [point, at] : points->items()) {
            const std::optional<engine::Vector2> v = ReadVector(at);
            if (!v) {
                Fail("point " + point + " of sprite " + entry.Name + " is not [x, y]");
                return std::nullopt;
            }
            read.Points.emplace(point, *v);
        }
    }
    const std::string pageName = texture->get<std::string>();
    // From here the decoded page is needed, as the record does not state the page's size. Page has
    // already set the error when it gives none.
    std::shared_ptr<engine::Texture2D> page = Page(pageName);
    if (!page) return std::nullopt;
    const float width = static_cast<float>(page->Width());
    const float height = static_cast<float>(page->Height());
    // The edges may touch: on a page 32 wide, x = 16 with width 16 ends at 32 and passes, while
    // width 17 ends at 33 and is refused. An empty rectangle is refused as well.
    if (!(rect->x >= 0 && rect->y >= 0 && rect->width > 0 && rect->height > 0 && rect->XMax() <= width &&
          rect->YMax() <= height)) {
        Fail("the rectangle of sprite " + entry.Name + " leaves its page " + pageName);
        return std::nullopt;
    }
    engine::Vector4 border{};
    if (const json* sides = field("Border")) {
        // Four numbers: left, bottom, right, top.
        const std::optional<engine::Rect> b = ReadRect(*sides);
        // The Rect only carries the four numbers here: width holds the right side and height the
        // top. Opposite sides may meet but not overlap: in a rectangle 32 wide, 16 + 16 passes and
        // 20 + 16 = 36 is refused.
        if (!b || b->x < 0 || b->y < 0 || b->width < 0 || b->height < 0 || b->x + b->width > rect->width ||
            b->y + b->height > rect->height) {
            Fail("the border of sprite " + entry.Name + " is not [left, bottom, right, top] within its rect");
            return std::nullopt;
        }
        border = {b->x, b->y, b->width, b->height};
    }
    // The page is moved into the sprite, so its width and height had to be read before this.
    read.Sprite = engine::Sprite::Create(std::move(page), *rect, *pivot, *pixelsPerUnit, border);
    read.Sprite->name = entry.Name;
    return read;
}

// Looks the page up before decoding, as the arguments of emplace are evaluated even when the key
// is already there. A page kept as failed sets the error again on each request, so a later sprite
// on it still reports why.
std::shared_ptr<engine::Texture2D> SpriteAtlasReader::Page(std::string_view name) {
    auto found = _pages.find(name);
    if (found == _pages.end()) found = _pages.emplace(std::string(name), DecodePage(name)).first;
    if (!found->second.Texture) Fail(found->second.Fault);
    return found->second.Texture;
}

// Does not touch _error: the fault travels in the slot, so that Page can keep it and report it
// again.
SpriteAtlasReader::PageSlot SpriteAtlasReader::DecodePage(std::string_view name) const {
    const std::string page(name);
    const AssetBundleReader::Entry* entry = _inner->Find(name);
    if (entry == nullptr || entry->Type != PageType) return {nullptr, "it has no page " + page};
    const std::optional<std::string> bytes = _inner->Read(*entry);
    if (!bytes) return {nullptr, "page " + page + " is corrupt"};
    // A page decoded for one reader serves every other reader of the same page (the same name and bytes)
    // while any sprite holds it: the sprites taken one by one out of an atlas share one texture.
    static std::mutex sharedMutex;
    // Weak pointers, so the map itself keeps no texture alive: a page goes once the readers and
    // sprites holding it are gone. The key holds a hash of the bytes instead of the bytes.
    static std::map<std::pair<std::string, std::size_t>, std::weak_ptr<engine::Texture2D>> shared;
    const std::pair<std::string, std::size_t> key{page, std::hash<std::string>{}(*bytes)};
    {
        // The lock covers only the lookup, so other threads are not held up while an image
        // decodes. Two threads that miss together may both decode the page, and the later one then
        // replaces the entry.
        std::lock_guard lock(sharedMutex);
        if (const auto found = shared.find(key); found != shared.end())
            if (auto texture = found->second.lock()) return {std::move(texture), {}};
    }
    auto texture = std::make_shared<engine::Texture2D>(1, 1);
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
    if (!texture->LoadImage(std::span(data, bytes->size())))
        return {nullptr, "page " + page + " does not decode as an image"};
    texture->SetFilterMode(engine::FilterMode::Bilinear);
    texture->name = page;
    std::lock_guard lock(sharedMutex);
    // Entries of released textures are dropped whenever a page is added, which keeps the map from
    // growing with every page ever seen.
    std::erase_if(shared, [](const auto& held) { return held.second.expired(); });
    // Must come before the return, which moves texture away and would leave an empty pointer to
    // store.
    shared[key] = texture;
    return {std::move(texture), {}};
}

// The error is written on success too, where it becomes empty. The reader takes its asset by
// value, so the caller's atlas is copied and left as it was.
std::optional<DecodedSpriteAtlas> ReadSpriteAtlas(const BundleAsset& atlas, std::string& error) {
    SpriteAtlasReader reader(atlas);
    std::optional<DecodedSpriteAtlas> decoded = reader.ReadAll();
    error = reader.Error();
    return decoded;
}

// Copies the record and page as bytes, decoding no image. Only the "Texture" field is looked at,
// so a fault elsewhere in the record shows up when the new atlas is read, not here.
std::optional<BundleAsset> SingleSpriteAtlas(const BundleAsset& atlas, std::string_view sprite) {
    if (atlas.Type != SpriteAtlasReader::AssetType) return std::nullopt;
    const std::optional<AssetBundleReader> inner = AssetBundleReader::Open(atlas.Bytes);
    if (!inner) return std::nullopt;
    const AssetBundleReader::Entry* entry = inner->Find(sprite);
    if (entry == nullptr || entry->Type != SpriteType) return std::nullopt;
    std::optional<std::string> record = inner->Read(*entry);
    if (!record) return std::nullopt;
    // Parsed only to learn the page's name. The record's own text is what gets stored, so its
    // other fields pass through unchanged.
    const json parsed = json::parse(*record, nullptr, false);
    if (!parsed.is_object()) return std::nullopt;
    const auto texture = parsed.find("Texture");
    if (texture == parsed.end() || !texture->is_string()) return std::nullopt;
    const std::string pageName = texture->get<std::string>();
    const AssetBundleReader::Entry* page = inner->Find(pageName);
    if (page == nullptr || page->Type != PageType) return std::nullopt;
    std::optional<std::string> pageBytes = inner->Read(*page);
    if (!pageBytes) return std::nullopt;
    // The page is already compressed (PNG): stored as it is.
    AssetBundleWriter writer(BundleCompression::None);
    writer.Add({std::string(sprite), SpriteType, std::move(*record)});
    writer.Add({pageName, PageType, std::move(*pageBytes)});
    return BundleAsset{std::string(sprite), SpriteAtlasReader::AssetType, writer.Finish()};
}

std::shared_ptr<engine::SpriteAtlas> ShippedSpriteAtlas(std::string_view name) {
    static std::map<std::string, std::weak_ptr<engine::SpriteAtlas>, std::less<>> shipped;
    // Creates an empty slot for a new name. References into a std::map stay valid when other names
    // are added, so the slot can still be filled after the loading below.
    auto& slot = shipped[std::string(name)];
    if (auto held = slot.lock()) return held;
    const std::string path = "Ui/" + std::string(name) + ".atlas";
    std::optional<std::string> bytes = engine::Resources::LoadText(path);
    if (!bytes) {
        engine::Console::LogWarning("No shipped sprite atlas " + path);
        return nullptr;
    }
    std::string error;
    std::optional<DecodedSpriteAtlas> atlas = ReadSpriteAtlas(
        BundleAsset{std::string(name), SpriteAtlasReader::AssetType, std::move(*bytes)}, error);
    // A failure leaves the slot empty and is not remembered, so the next call tries the file again
    // and logs again.
    if (!atlas || !atlas->Sprites) {
        engine::Console::LogError(error);
        return nullptr;
    }
    // The slot holds the atlas weakly, so the caller must keep the returned pointer or the next
    // call loads it anew. The sprites' named points are dropped here.
    slot = atlas->Sprites;
    return atlas->Sprites;
}

}  // namespace skyrend::app
