#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/text/TextLocalizer.h"

namespace engine {
namespace {

// A stand-in for the localisation package: two languages, one current.
struct Terms {
    std::string language = "en";
    std::map<std::string, std::map<std::string, std::string>> texts{
        {"en", {{"menu/play", "Play"}}},
        {"ar", {{"menu/play", "\xD8\xA7\xD9\x84\xD8\xB9\xD8\xA8"}}},  // already in display order
    };
    std::optional<std::string> Get(std::string_view key) const {
        const auto& table = texts.at(language);
        const auto found = table.find(std::string(key));
        return found == table.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
};

// A label as the UI keeps one: it shows its term and re-reads it on a language switch.
struct Label {
    Label(TextLocalizer& localizer, std::string key) : term(std::move(key)) {
        Reread(localizer);
        subscription = localizer.Subscribe([this, &localizer] { Reread(localizer); });
    }
    void Reread(TextLocalizer& localizer) {
        shown = localizer.Resolve(term).value_or(term);
        ++reads;
    }
    std::string term;
    std::string shown;
    int reads = 0;
    TextLocalizer::Subscription subscription;
};

TEST(TextLocalizerTest, LanguageSwitchRereadsLiveLabelsOnly) {
    Terms terms;
    TextLocalizer localizer([&terms](std::string_view key) { return terms.Get(key); });
    Label play(localizer, "menu/play");
    auto gone = std::make_unique<Label>(localizer, "menu/play");
    Label missing(localizer, "menu/none");
    EXPECT_EQ(play.shown, "Play");
    EXPECT_EQ(missing.shown, "menu/none");
    EXPECT_EQ(localizer.SubscriberCount(), 3u);

    gone.reset();
    EXPECT_EQ(localizer.SubscriberCount(), 2u);
    terms.language = "ar";
    localizer.LanguageChanged();
    EXPECT_EQ(play.shown, terms.texts["ar"]["menu/play"]);  // taken as given, bytes unchanged
    EXPECT_EQ(play.reads, 2);
    EXPECT_EQ(missing.reads, 2);
    EXPECT_FALSE(localizer.Resolve("").has_value());
}

TEST(TextLocalizerTest, RereadsMaySubscribeAndUnsubscribe) {
    TextLocalizer localizer([](std::string_view) { return std::optional<std::string>("x"); });
    int secondCalls = 0;
    int lateCalls = 0;
    TextLocalizer::Subscription second;
    TextLocalizer::Subscription late;
    TextLocalizer::Subscription first = localizer.Subscribe([&] {
        second.Reset();  // a screen closing another one
        late = localizer.Subscribe([&] { ++lateCalls; });
    });
    second = localizer.Subscribe([&] { ++secondCalls; });
    localizer.LanguageChanged();
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(lateCalls, 0);  // subscribed during the switch: already shows the new language
    EXPECT_EQ(localizer.SubscriberCount(), 2u);

    TextLocalizer::Subscription moved = std::move(late);
    localizer.LanguageChanged();
    EXPECT_EQ(lateCalls, 1);
    moved.Reset();
    first.Reset();
    late.Reset();  // the second switch subscribed it again
    EXPECT_EQ(localizer.SubscriberCount(), 0u);
}

}  // namespace
}  // namespace engine
