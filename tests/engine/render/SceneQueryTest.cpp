/*
 * Checks how objects are found by name, tag and type, how layer names map to numbers and masks,
 * and how siblings are ordered. No frame is stepped here, so every change has to show in the very
 * next query. Each test starts its own RenderFixture before creating objects.
 */
#include <gtest/gtest.h>

#include "engine/LayerMask.h"
#include "engine/Light.h"
#include "engine/Prefab.h"
#include "engine/render/RenderTestSupport.h"

namespace engine {
namespace {

using test::RenderFixture;

TEST(SceneQueryTest, FindByNameTagAndTypeAmongActiveObjects) {
    RenderFixture fixture;
    GameObject& root = GameObject::Create("Arena");
    GameObject& hidden = GameObject::Create("Hidden");
    hidden.SetActive(false);
    // The clone gets the prefab's name plus "(Clone)" and becomes a child of Arena, so the lookups
    // below also cover objects that are not roots.
    GameObject& spawned = Object::Instantiate(
        Prefab("Pickup", [](GameObject& o) { o.AddComponent<Light>(); }), &root.GetTransform());
    GameObject& post = GameObject::Create("PostProcessCamera");
    post.SetTag("PostProcessCamera");

    EXPECT_EQ(GameObject::Find("Pickup(Clone)"), &spawned);
    // Names match in full: the prefab's bare name does not find its clone.
    EXPECT_EQ(GameObject::Find("Pickup"), nullptr);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("PostProcessCamera"), &post);
    EXPECT_EQ(root.GetTag(), "Untagged");
    EXPECT_EQ(FindObjectOfType<Light>(), spawned.GetComponent<Light>());
    spawned.SetActive(false);
    // The component still exists, but its object is inactive, which hides it from the search.
    EXPECT_EQ(FindObjectOfType<Light>(), nullptr);
    // Four objects were created; Hidden and the clone are inactive by now, which leaves two.
    EXPECT_EQ(FindObjectsOfType<Transform>().size(), 2u);  // Arena, PostProcessCamera
}

TEST(SceneQueryTest, LayersByName) {
    RenderFixture fixture;
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    // -1 means that no layer has this name yet.
    EXPECT_EQ(LayerMask::NameToLayer("PostProcessTarget"), -1);
    LayerMask::SetLayerName(17, "PostProcessTarget");
    EXPECT_EQ(LayerMask::NameToLayer("PostProcessTarget"), 17);
    // Bit 17 alone: 1 << 17 = 0x20000. The unknown name adds no bit and does not spoil the rest of
    // the mask.
    EXPECT_EQ(LayerMask::GetMask({"PostProcessTarget", "Nope"}), 0x20000);
    GameObject& object = GameObject::Create("o");
    object.SetLayer(17);
    // A layer is one bit of the mask, and 40 lies beyond the 32 bits; the earlier value 17 stays.
    object.SetLayer(40);  // refused
    EXPECT_EQ(object.GetLayer(), 17);
}

TEST(SceneQueryTest, SiblingOrderOfChildrenAndRoots) {
    RenderFixture fixture;
    GameObject& canvas = GameObject::Create("Canvas");
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    GameObject& c = GameObject::Create("c");
    for (GameObject* child : {&a, &b, &c}) {
        child->GetTransform().SetParent(&canvas.GetTransform());
    }
    // Children are appended as they are parented: a, b, c.
    EXPECT_EQ(c.GetTransform().GetSiblingIndex(), 2);
    // The order becomes c, a, b here, and c, b, a after the next line.
    c.GetTransform().SetAsFirstSibling();
    a.GetTransform().SetAsLastSibling();
    EXPECT_EQ(&canvas.GetTransform().GetChild(0), &c.GetTransform());
    EXPECT_EQ(&canvas.GetTransform().GetChild(2), &a.GetTransform());
    // An index past the end is clamped to the last place: c, b, a turns into c, a, b.
    b.GetTransform().SetSiblingIndex(99);
    EXPECT_EQ(b.GetTransform().GetSiblingIndex(), 2);
    GameObject& other = GameObject::Create("other");
    // Roots have an order of their own. The three children left it when they were parented, so
    // only canvas and other remain, and moving other to 0 pushes canvas to 1.
    other.GetTransform().SetSiblingIndex(0);
    EXPECT_EQ(other.GetTransform().GetSiblingIndex(), 0);
    EXPECT_EQ(canvas.GetTransform().GetSiblingIndex(), 1);
}

}  // namespace
}  // namespace engine
