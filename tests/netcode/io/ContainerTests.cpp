// Object pools, the ageing priority queue, listener tables and Unix time.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "netcode/io/BubblingPriorityQueue.h"
#include "netcode/io/DateTimeEx.h"
#include "netcode/io/ExpectError.h"
#include "netcode/io/ExposableList.h"
#include "netcode/io/ListTable.h"
#include "netcode/io/NodeStash.h"
#include "netcode/io/ObjectPool.h"
#include "support/PoolTestSupport.h"

namespace vireo {
namespace {

using test::ExpectError;

// Value tells a fresh or reset object from a used one: a test sets it and expects 0 when the pool
// hands the same object out again.
class Widget : public IPoolable {
public:
    int Value = 0;
    int Resets = 0;
    void Reset() override {
        Value = 0;
        ++Resets;
    }
};

// Adds no members; it exists to be a different exact type, so that the pools of Widget and
// SpecialWidget can be told apart although one derives from the other.
class SpecialWidget : public Widget {};

TEST(ObjectPool, HandleReturnsOnceAndIsReused) {
    test::DrainedPool<Widget> drained;  // what earlier tests and repeats left idle stays out of the way
    // Kept only to compare addresses after the handle has let the object go.
    Widget* first = nullptr;
    {
        Pooled<Widget> w = ObjectPool<Widget>::Get();
        first = w.get();
        w->Value = 5;
        w.reset();
        w.reset();  // a second release of the same handle does nothing
    }
    // One release counted, not two: the first reset empties the handle, so the second has nothing
    // to give back.
    EXPECT_EQ(ObjectPool<Widget>::IdleCount(), 1u);
    Pooled<Widget> a = ObjectPool<Widget>::Get();
    // The single idle object went to a, so this one has to be newly made.
    Pooled<Widget> b = ObjectPool<Widget>::Get();
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a.get(), first) << "the idle object is handed out before a new one is made";
    // The object went back with Value 5, so 0 here shows that Reset ran somewhere between its
    // release and this second use.
    EXPECT_EQ(a->Value, 0);
    EXPECT_FALSE(a->IsPooled());
}

TEST(ObjectPool, ReturnOfAnIdleObjectIsIgnored) {
    Pooled<Widget> w = ObjectPool<Widget>::Get();
    Widget* raw = w.get();
    // Counted while w is out, so the object itself is not included and its release must raise the
    // count by exactly one.
    const std::size_t idle = ObjectPool<Widget>::IdleCount();
    w.reset();
    EXPECT_TRUE(raw->IsPooled());
    // The unique_ptr claims an object the pool already holds. Queuing it again would give idle + 2
    // and later hand one object to two takers; deleting it would leave the pool with a dangling
    // entry.
    ObjectPool<Widget>::Return(std::unique_ptr<Widget>(raw));  // already idle: the pool keeps its own hold
    EXPECT_EQ(ObjectPool<Widget>::IdleCount(), idle + 1);
}

TEST(ObjectPool, RefusesAnObjectOfAnotherExactType) {
    // ExpectError compares the whole text, so the expected message includes the namespaces.
    // Renaming or moving either class means changing this text as well.
    ExpectError(
        [] { ObjectPool<Widget>::Return(std::make_unique<SpecialWidget>()); }, ErrorKind::InvalidOperation,
        "Attempted to put object type vireo::(anonymous namespace)::SpecialWidget onto pool of type "
        "vireo::(anonymous namespace)::Widget. Consider a manual override of Release() to correct this.");
}

TEST(ObjectPool, ConvertedHandlesGoBackToTheirOwnPool) {
    test::DrainedPool<SpecialWidget> drained;  // else Get would take one of the idle objects counted here
    const std::size_t idle = ObjectPool<SpecialWidget>::IdleCount();
    {
        Pooled<Widget> asBase = ObjectPool<SpecialWidget>::Get();
        // The cast moves ownership: asBase is left empty and only back releases the object at the
        // end of the block. Two owning handles would return it twice.
        Pooled<SpecialWidget> back = PooledCast<SpecialWidget>(std::move(asBase));
        ASSERT_TRUE(back);
        EXPECT_FALSE(asBase);
    }
    // The object passed through a Widget handle, yet it is counted in the pool of its exact type,
    // the one it was taken from.
    EXPECT_EQ(ObjectPool<SpecialWidget>::IdleCount(), idle + 1);
}

class PreparedWidget : public Widget {
public:
    // The inherited Reset leaves this alone, so once set it stays true however often the object
    // goes back and forth.
    bool Prepared = false;
    // The pool finds this hook on the class itself and passes it the object; the test never calls
    // it directly.
    static void PreparePooled(PreparedWidget& widget) { widget.Prepared = true; }
};

// Reserve makes idle objects up to the count asked for, never fewer than are idle, each prepared as its class
// asks; they are handed out as new ones before anything is made on demand, which is prepared too.
TEST(ObjectPool, ReserveFillsTheIdleQueueWithPreparedObjects) {
    using Pool = ObjectPool<PreparedWidget>;
    test::DrainedPool<PreparedWidget> drained;
    Pool::Reserve(3);
    EXPECT_EQ(Pool::IdleCount(), 3u);
    // A count below what is idle is not a request to shrink: with 3 idle, asking for 2 changes
    // nothing.
    Pool::Reserve(2);
    EXPECT_EQ(Pool::IdleCount(), 3u) << "what is idle stays";
    std::vector<Pooled<PreparedWidget>> taken;
    for (int i = 0; i < 3; ++i) {
        taken.push_back(Pool::Get());
        EXPECT_TRUE(taken.back()->Prepared);
        EXPECT_FALSE(taken.back()->IsPooled());
    }
    // All three reserved objects are still held in taken, so the next Get cannot be served from
    // the idle ones.
    EXPECT_EQ(Pool::IdleCount(), 0u);
    EXPECT_TRUE(Pool::Get()->Prepared) << "made on demand";
}

TEST(ObjectPool, IdleObjectsComeBackOldestFirstAcrossGrowthAndWrapAround) {
    test::DrainedPool<Widget> drained;
    std::vector<Pooled<Widget>> live;
    // The rounds below release 4 * 13 = 52 of these, so 60 are enough for live never to run empty.
    for (int i = 0; i < 60; ++i) live.push_back(ObjectPool<Widget>::Get());
    std::deque<Widget*> expected;  // the idle objects, oldest first
    std::vector<Pooled<Widget>> taken;
    // Returns and takes interleaved, so that the idle objects wrap round and are moved by growth.
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 13; ++i) {
            // The address has to be noted first, because pop_back destroys the handle and that is
            // what returns the object to the pool.
            expected.push_back(live.back().get());
            live.pop_back();
        }
        for (int i = 0; i < 5; ++i) {
            // Keeping the handle in taken stops the object from going back at once, which would
            // add an idle object that expected knows nothing of.
            taken.push_back(ObjectPool<Widget>::Get());
            ASSERT_EQ(taken.back().get(), expected.front()) << "round " << round << ", take " << i;
            expected.pop_front();
        }
    }
    // 52 returned less 4 * 5 = 20 taken leaves 32 idle.
    EXPECT_EQ(ObjectPool<Widget>::IdleCount(), expected.size());
}

TEST(ObjectPool, SharedByManyThreads) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([] {
            // Both handles die at the end of each round, so every thread keeps returning objects
            // as well as taking them, and the pool is contended from both sides.
            for (int i = 0; i < 2000; ++i) {
                Pooled<Widget> a = ObjectPool<Widget>::Get();
                Pooled<Widget> b = ObjectPool<Widget>::Get();
                ASSERT_NE(a.get(), b.get());
                // Writing to the held object turns any sharing between two threads into a data
                // race that a thread sanitizer can report, beyond the address check within one
                // thread.
                a->Value = i;
            }
        });
    }
    for (auto& t : threads) t.join();
}

// Takers that find a pool's lock held wait for it, and every one gets it alone: plain increments under the
// lock from many threads at once all count.
TEST(ObjectPool, LockIsHeldByOneTakerAtATime) {
    PoolLock lock;
    // Deliberately not atomic: the lock alone has to keep the increments apart. Two holders at
    // once could lose an update and leave the total below 8 * 20000 = 160000.
    std::int64_t count = 0;
    constexpr int Threads = 8;
    constexpr int Rounds = 20000;
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < Rounds; ++i) {
                std::lock_guard held(lock);
                ++count;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(count, std::int64_t{Threads} * Rounds);
}

TEST(BubblingPriorityQueue, PriorityDecidesHowManyPassesAnElementWaits) {
    BubblingPriorityQueue<std::string> queue;
    // Enqueued out of priority order, so the order of arrival cannot produce the expected result
    // by chance.
    queue.Enqueue("two", 2, false);
    queue.Enqueue("zero", 0, false);
    queue.Enqueue("one", 1, false);
    std::string out;
    EXPECT_FALSE(queue.Dequeue(out));  // tail insertions wait for a pass
    EXPECT_EQ(out, "");
    const char* expected[] = {"zero", "one", "two"};
    for (const char* name : expected) {
        // An element of priority p becomes available with pass p + 1: "zero" after the first,
        // "one" after the second, "two" after the third.
        queue.UpdateQueue();
        ASSERT_TRUE(queue.Dequeue(out));
        EXPECT_EQ(out, name);
        // Exactly one element ripens per pass here; a second one would mean that a countdown ran
        // too fast.
        EXPECT_FALSE(queue.Dequeue(out));
    }
}

TEST(BubblingPriorityQueue, TopInsertionsComeOutAtOnceLatestFirst) {
    BubblingPriorityQueue<int> queue;
    // No pass is ever run in this test, so this element stays waiting and must not show up after
    // the two top insertions.
    queue.Enqueue(1, 0, false);
    // Priority 5 would mean six passes for a tail insertion; at the top it causes no wait.
    queue.Enqueue(2, 5, true);
    queue.Enqueue(3, 5, true);
    int out = 0;
    ASSERT_TRUE(queue.Dequeue(out));
    EXPECT_EQ(out, 3);
    ASSERT_TRUE(queue.Dequeue(out));
    EXPECT_EQ(out, 2);
    EXPECT_FALSE(queue.Dequeue(out));
    // Removal reaches an element that is still waiting, not just those ready to be taken. It was
    // the last one, so the count drops to 0.
    queue.Remove(1);
    queue.Remove(42);  // absent: nothing
    EXPECT_EQ(queue.Count(), 0u);
}

TEST(BubblingPriorityQueue, EveryElementIsTakenWithinFivePassesOfTwenty) {
    BubblingPriorityQueue<int> queue;
    for (int i = 0; i < 100; ++i) queue.Enqueue(i, 0, true);
    std::set<int> taken;
    for (int pass = 0; pass < 5; ++pass) {
        int out = 0;
        // The limit is tested before Dequeue runs, so no twenty-first element is taken out and
        // then lost.
        for (int n = 0; n < 20 && queue.Dequeue(out); ++n) {
            taken.insert(out);
            // A taken element goes back to the tail and must line up behind those that are still
            // ready, even though its priority 0 makes it available again after the next pass.
            queue.Enqueue(out, 0, false);
        }
        queue.UpdateQueue();
    }
    // 5 * 20 = 100 takes leave no slack: a single element served twice would leave another one out
    // and give 99.
    EXPECT_EQ(taken.size(), 100u);
}

TEST(BubblingPriorityQueue, EqualCountdownsAreFirstComeFirstServed) {
    BubblingPriorityQueue<int> queue;
    for (int i = 0; i < 4; ++i) queue.Enqueue(i, 1, false);
    // Priority 1 needs two passes; all four countdowns then end in the same one, which leaves only
    // the order of arrival to decide.
    queue.UpdateQueue();
    queue.UpdateQueue();
    int out = -1;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(queue.Dequeue(out));
        EXPECT_EQ(out, i);
    }
}

TEST(ListTable, ListsByKeyAndRemovalOfUnknownValues) {
    ListTable<std::uint16_t, int> table;
    // Asking for a key that was never added gives an empty list, not an error.
    EXPECT_TRUE(table.GetList(7).empty());
    table.AddValue(3, 10);
    table.AddValue(3, 11);
    table.AddValue(3, 10);
    table.RemoveValue(3, 10);
    // Only the first match is removed: {10, 11, 10} becomes {11, 10}, with the later duplicate and
    // the order kept.
    EXPECT_EQ(table.GetList(3), (std::vector<int>{11, 10}));
    // Unlike GetList, removal treats a key without a list as a misuse and raises an error.
    ExpectError([&] { table.RemoveValue(9, 1); }, ErrorKind::InvalidOperation,
                "Cannot remove value from list it was not added to");
}

TEST(ExposableList, ViewFollowsTheListAndAddRangeAppends) {
    ExposableList<int> list;
    list.Add(1);
    ExposableList<int> other;
    other.Add(2);
    other.Add(3);
    list.AddRange(other);
    EXPECT_EQ(list.ReadOnlyList().size(), 3u);
    EXPECT_EQ(list.IndexOf(3), 2);
    // The argument is a value, not an index: the list was {1, 2, 3}, and removing index 2 would
    // have left {1, 2}.
    EXPECT_TRUE(list.Remove(2));
    EXPECT_EQ(list.InternalList(), (std::vector<int>{1, 3}));
}

TEST(ExposableList, AddRangeGrowsGeometrically) {
    ExposableList<int> list;
    const std::vector<int> one{1};
    // Each distinct buffer address stands for one move of the storage.
    std::set<const int*> storages;
    for (int i = 0; i < 200; ++i) {
        list.AddRange(one);
        storages.insert(list.InternalList().data());
    }
    EXPECT_EQ(list.Count(), 200u);
    // Doubling from 1 passes through 1, 2, 4 and so on to 256, which is 9 buffers for 200 items.
    // Growing to the exact size would ask for a new one at nearly every call.
    EXPECT_LE(storages.size(), 10u) << "one item more must not move the list each time";
}

TEST(NodeStash, ErasedMapEntriesLendTheirNodesToLaterInserts) {
    using Map = std::unordered_map<int, std::shared_ptr<int>>;
    Map map;
    NodeStash<Map> stash;
    auto value = std::make_shared<int>(7);
    const auto [first, inserted] = stash.Insert(map, 1, value);
    ASSERT_TRUE(inserted);
    // Unordered containers keep an element at its address for as long as its node lives, so the
    // address identifies the node.
    const auto* node = &*first;
    stash.Erase(map, first);
    EXPECT_FALSE(map.contains(1));
    // Only the local pointer is left. A stash that held on to erased values would prolong the life
    // of whatever they own.
    EXPECT_EQ(value.use_count(), 1) << "a kept node lets its value go";
    const auto [second, again] = stash.Insert(map, 2, std::make_shared<int>(8));
    EXPECT_TRUE(again);
    EXPECT_EQ(&*second, node) << "the kept node is used";
    EXPECT_EQ(*map.at(2), 8);
    EXPECT_EQ(stash.KeptCount(), 0u);
}

// Reserved nodes count what the container holds already and serve later inserts with their own keys and
// values, in maps and sets.
TEST(NodeStash, ReservedNodesServeInsertsAsTheirOwn) {
    using Map = std::unordered_map<int, std::shared_ptr<int>>;
    Map map;
    NodeStash<Map> stash;
    stash.Insert(map, 1, std::make_shared<int>(1));
    // The 4 is a total for the container: one entry is in the map, so three nodes are set aside.
    stash.Reserve(map, 4);
    EXPECT_EQ(stash.KeptCount(), 3u);
    EXPECT_EQ(map.size(), 1u) << "reserving adds no entries";
    // Buckets times load factor is the number of entries that fit before a rehash, so the table
    // has been made ready for four along with the nodes.
    EXPECT_GE(map.bucket_count() * map.max_load_factor(), 4.0f);
    for (int key = 2; key <= 4; ++key)
        EXPECT_TRUE(stash.Insert(map, key, std::make_shared<int>(key * 10)).second);
    EXPECT_EQ(stash.KeptCount(), 0u);
    for (int key = 2; key <= 4; ++key) EXPECT_EQ(*map.at(key), key * 10);
    stash.Reserve(map, 2);
    EXPECT_EQ(stash.KeptCount(), 0u) << "the container holds enough already";

    using Set = std::unordered_set<const int*>;
    Set set;
    NodeStash<Set> kept;
    kept.Reserve(set, 2);
    // The set is keyed by address, so two objects of equal value are still two keys.
    const int a = 0;
    const int b = 0;
    kept.Insert(set, &a);
    kept.Insert(set, &b);
    EXPECT_EQ(set, (Set{&a, &b}));
    EXPECT_EQ(kept.KeptCount(), 0u);
}

TEST(NodeStash, PresentKeysStayAsTheyAreAndEraseKeyTellsWhetherOneWent) {
    using Map = std::map<int, std::shared_ptr<int>>;
    Map map;
    NodeStash<Map> stash;
    stash.Insert(map, 1, std::make_shared<int>(1));
    stash.Insert(map, 2, std::make_shared<int>(2));
    EXPECT_FALSE(stash.EraseKey(map, 5));
    EXPECT_TRUE(stash.EraseKey(map, 2));
    // Only the erasure of key 2 left a node; the failed one for key 5 kept nothing.
    ASSERT_EQ(stash.KeptCount(), 1u);
    auto other = std::make_shared<int>(9);
    // std::move only permits the move. Key 1 is present, so Insert leaves the argument alone and
    // the caller can still use it.
    const auto [at, inserted] = stash.Insert(map, 1, std::move(other));
    EXPECT_FALSE(inserted);
    EXPECT_EQ(*at->second, 1);
    EXPECT_NE(other, nullptr) << "a value that is not stored is not taken";
    // The refused insert does not use up the kept node either.
    EXPECT_EQ(stash.KeptCount(), 1u);
    EXPECT_EQ(map.size(), 1u);
}

TEST(NodeStash, ErasedSetEntriesLendTheirNodesToLaterInserts) {
    std::unordered_set<int> set;
    NodeStash<std::unordered_set<int>> stash;
    stash.Insert(set, 3);
    const int* node = &*set.find(3);
    EXPECT_TRUE(stash.EraseKey(set, 3));
    const auto [it, inserted] = stash.Insert(set, 4);
    EXPECT_TRUE(inserted);
    // The same address now holds 4 instead of 3, so the key inside the kept node was replaced.
    EXPECT_EQ(&*it, node);
    EXPECT_EQ(set, (std::unordered_set<int>{4}));
}

TEST(DateTimeEx, UnixSeconds) {
    using namespace std::chrono;
    EXPECT_EQ(DateTimeEx::GetTotalSeconds(system_clock::time_point(seconds(1))), 1.0);
    // The fraction survives as part of the double; 1.5 has an exact binary form, so plain equality
    // is enough.
    EXPECT_EQ(DateTimeEx::GetTotalSeconds(system_clock::time_point(milliseconds(1500))), 1.5);
}

}  // namespace
}  // namespace vireo
