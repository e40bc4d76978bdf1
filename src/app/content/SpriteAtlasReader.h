#pragma once
// The reader of a published "SpriteAtlas" asset: an inner bundle whose "Texture" entries are the atlas's
// PNG pages and whose "Sprite" entries are JSON records
//   {"Texture": page, "Rect": [x, y, w, h], "Pivot": [x, y], "PixelsPerUnit": n, "Points": {name: [x, y]},
//    "Border": [left, bottom, right, top]}
// ("Points" and "Border", the sliced drawing's border in pixels, optional), decoded into engine sprites
// through the running engine's image decoder. The bytes come from downloaded bundles, so the reader is
// strict: a page that does not decode, a record that is malformed, names a missing page, has a rectangle
// leaving its page or a scale that is not positive, all give none and a reason for the log, never a throw or
// a quietly missing sprite. Pages are bilinear.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/content/AssetBundleArchive.h"
#include "engine/Math.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace skyrend::app {

// An atlas decoded whole: its sprites by name, with each sprite's named points in units from its pivot
// (y up), as the packer publishes them.
struct DecodedSpriteAtlas {
    std::shared_ptr<engine::SpriteAtlas> Sprites;
    std::map<std::string, std::map<std::string, engine::Vector2, std::less<>>, std::less<>> Points;

    // The named point of a sprite; none without one.
    std::optional<engine::Vector2> Point(std::string_view sprite, std::string_view point) const;
};

class SpriteAtlasReader {
public:
    static constexpr const char* AssetType = "SpriteAtlas";

    // Opens the asset's inner bundle; nothing is decoded yet. An asset that is no atlas leaves the reader
    // answering none to everything, with Error() saying why.
    explicit SpriteAtlasReader(BundleAsset atlas);

    // Every sprite with its points, every page decoded; none at the first fault.
    std::optional<DecodedSpriteAtlas> ReadAll();
    // One sprite, its page decoded on first use and kept for the sprites after it (a page that failed
    // stays failed); none when the sprite is missing or its record or page is faulty.
    std::shared_ptr<engine::Sprite> Sprite(std::string_view name);

    // Why the last read gave none, naming the atlas and the entry; empty after a read that succeeded.
    const std::string& Error() const { return _error; }

private:
    struct Record {
        std::shared_ptr<engine::Sprite> Sprite;
        std::map<std::string, engine::Vector2, std::less<>> Points;
    };
    // A page decoded, or none and why.
    struct PageSlot {
        std::shared_ptr<engine::Texture2D> Texture;
        std::string Fault;
    };
    std::optional<Record> ReadRecord(const AssetBundleReader::Entry& entry);
    std::shared_ptr<engine::Texture2D> Page(std::string_view name);
    PageSlot DecodePage(std::string_view name) const;
    void Fail(std::string reason);

    std::string _name;
    std::optional<AssetBundleReader> _inner;
    std::string _openError;
    std::string _error;
    // Every page asked for so far; a failed one is kept failed.
    std::map<std::string, PageSlot, std::less<>> _pages;
};

// The whole atlas at once: ReadAll of a reader over `atlas`, the reason in `error` when it is none.
std::optional<DecodedSpriteAtlas> ReadSpriteAtlas(const BundleAsset& atlas, std::string& error);

// One sprite of an atlas asset as an atlas of its own, named as the sprite: its record and the one page it
// cuts from, for a load that hands a single sprite over (SpriteAtlasReader(asset).Sprite(asset.Name) decodes
// it). None when the asset is no readable atlas, lacks the sprite, or its record names no page the atlas
// holds.
std::optional<BundleAsset> SingleSpriteAtlas(const BundleAsset& atlas, std::string_view sprite);

// An atlas shipped as a file of its own beside the screen layouts ("Ui/<name>.atlas", read through
// engine::Resources), for what must draw before any bundle opens: the menus' and HUD's skin. Decoded once
// while anyone holds it; nullptr (logged) when the file is missing or faulty.
std::shared_ptr<engine::SpriteAtlas> ShippedSpriteAtlas(std::string_view name);

}  // namespace skyrend::app
