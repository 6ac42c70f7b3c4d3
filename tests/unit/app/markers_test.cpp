/*
 * Tests the slot pool that markers are allocated from, first alone and then through the markers'
 * lifetimes. The SlotPool tests follow addresses and chunk counts as slots are released and taken
 * again. The Markers tests build components with an owner, which frees them, and in most cases a
 * parent panel, which finds them by position, then check that both let go properly and that
 * presses reach the connected event. The destroyed counter is shared, so a test that reads it sets
 * it to 0 first.
 */
#include "app/ShapeCity.h"
#include "platform/rtl/SlotPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
constexpr bool kChecked = true;
#else
constexpr bool kChecked = false;
#endif

namespace {

int destroyed = 0;

// The marker's own size: it comes from the pool.
struct TCountedMarker : TShapeCity {
    using TShapeCity::TShapeCity;
    ~TCountedMarker() override { ++destroyed; }
};
// A field added to the counted marker would change its size and quietly take it off the pool's
// path, so the build stops instead.
static_assert(sizeof(TCountedMarker) == sizeof(TShapeCity));

// Larger than a marker: it comes from the ordinary heap through the same operators.
struct TLargerMarker : TShapeCity {
    using TShapeCity::TShapeCity;
    ~TLargerMarker() override { ++destroyed; }
    // Padding that makes the object bigger than TShapeCity.
    char extra[64] = {};
};

// More markers than a chunk holds and than the panel walks without its grid.
constexpr int kMarkers = 300;

// The owner frees the markers; the returned pointers are just for looking at them. ID, hint and
// position all follow from i, so a test can recompute what a marker should hold.
std::vector<TShapeCity*> MakeMarkers(TComponent* owner, TWinControl& panel) {
    std::vector<TShapeCity*> markers;
    for (int i = 0; i < kMarkers; ++i) {
        auto* m = new TShapeCity(owner);
        markers.push_back(m);
        m->ID = i;
        // Quarters are exact in binary floating point, so the tests can compare with plain
        // equality.
        m->Difference = i * 0.25;
        m->SetHint("都市" + std::to_string(i));
        // Sixty to a row, 6 pixels apart: marker 127 is in column 7 of row 2, at (42, 12).
        m->SetLeft(i % 60 * 6);
        m->SetTop(i / 60 * 6);
        m->SetParent(&panel);
        m->SetVisible(true);
    }
    return markers;
}

} // namespace

TEST(SlotPool, ASlotFreedAloneIsTakenNextAndTheNextSetReusesTheChunksTrimGivesBackTheRest) {
    // Slots of 32 bytes, 4 to a chunk, so the ten below need three chunks: 0 to 3, 4 to 7, and 8
    // and 9.
    TSlotPool pool(32, 4);
    std::vector<char*> slots;
    for (int i = 0; i < 10; ++i) {
        slots.push_back(static_cast<char*>(pool.Allocate()));
        // Each slot gets its own letter over its full length; an overlap would show as a wrong
        // count once all are written.
        std::memset(slots.back(), 'a' + i, 32);
    }
    EXPECT_EQ(pool.Chunks(), 3u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(std::count(slots[i], slots[i] + 32, static_cast<char>('a' + i)), 32)
            << "slot " << i << " overlaps";

    // The slot released last is handed out first, so 2 comes back before 6.
    pool.Release(slots[6]);
    pool.Release(slots[2]);
    EXPECT_EQ(pool.Allocate(), slots[2]);
    EXPECT_EQ(pool.Allocate(), slots[6]);
    EXPECT_EQ(pool.Live(), 10u);
    pool.Trim();
    EXPECT_EQ(pool.Chunks(), 3u) << "a chunk in use went";

    // Released out of order on purpose: once nothing is live, the pool must forget this order and
    // hand out slots from the start again. The chunks stay until Trim.
    for (int i : {3, 9, 0, 7, 1, 8, 5, 2, 4, 6})
        pool.Release(slots[i]);
    EXPECT_EQ(pool.Live(), 0u);
    EXPECT_EQ(pool.Chunks(), 3u);
    // The next set starts again from the first chunk, slot after slot.
    std::vector<char*> next;
    // Five slots fill the first chunk and take one from the second, leaving the third untouched
    // for Trim to give back.
    for (int i = 0; i < 5; ++i)
        next.push_back(static_cast<char*>(pool.Allocate()));
    EXPECT_EQ(std::vector<char*>(slots.begin(), slots.begin() + 5), next);
    // Smaller than the last: the chunk it did not reach goes back, the two it did stay.
    pool.Trim();
    EXPECT_EQ(pool.Chunks(), 2u);
    // Trim must not disturb the place reached in the second chunk: the sixth slot follows right
    // after the fifth.
    next.push_back(static_cast<char*>(pool.Allocate()));
    EXPECT_EQ(next.back(), slots[5]);
    for (char* slot : next)
        pool.Release(slot);
    pool.Trim();
    EXPECT_EQ(pool.Chunks(), 0u);
}

TEST(SlotPool, FreeSlotsArePoisonedUnderTheSanitizer) {
    if (!kChecked) GTEST_SKIP() << "no AddressSanitizer in this build";
#if defined(__SANITIZE_ADDRESS__)
    // Both slots come from the one chunk of eight and lie side by side, so b + 48 is the third
    // slot.
    TSlotPool pool(48, 8);
    char* a = static_cast<char*>(pool.Allocate());
    char* b = static_cast<char*>(pool.Allocate());
    // A null result means that no byte of the region is poisoned.
    EXPECT_EQ(__asan_region_is_poisoned(a, 48), nullptr);
    EXPECT_EQ(__asan_region_is_poisoned(b, 48), nullptr);
    // The slots after them, not handed out yet.
    EXPECT_TRUE(__asan_address_is_poisoned(b + 48));
    pool.Release(a);
    EXPECT_TRUE(__asan_address_is_poisoned(a));
    // The last byte of the slot, so the poison has to cover its whole length.
    EXPECT_TRUE(__asan_address_is_poisoned(a + 47));
    EXPECT_EQ(__asan_region_is_poisoned(b, 48), nullptr);
    char* again = static_cast<char*>(pool.Allocate());
    ASSERT_EQ(again, a);
    EXPECT_EQ(__asan_region_is_poisoned(again, 48), nullptr);
    pool.Release(again);
    pool.Release(b);
#endif
}

// Markers freed every way an owner, a rebuild or a single Free frees them, then made again in
// the slots they left: each is gone from its owner and parent, and the new ones read back whole
// and are found on the map.
TEST(Markers, FreedInAnyOrderThenMadeAgainInTheirSlots) {
    const struct {
        const char* what;
        // The owner is passed by reference because a case that frees it must leave a new, empty
        // one for the checks and the second round.
        std::function<void(TComponent*& owner, std::vector<TShapeCity*>& markers)> free;
    } cases[] = {
        {"by their owner",
         [](TComponent*& owner, std::vector<TShapeCity*>&) {
             owner->Free();
             owner = new TComponent(nullptr);
         }},
        {"newest first, as a rebuild does",
         [](TComponent*&, std::vector<TShapeCity*>& m) {
             // Tests before it decrements, so the unsigned index runs from the last marker to 0
             // and an empty list is skipped.
             for (auto i = m.size(); i-- > 0;)
                 m[i]->Free();
         }},
        {"oldest first",
         [](TComponent*&, std::vector<TShapeCity*>& m) {
             for (TShapeCity* s : m)
                 s->Free();
         }},
        {"scrambled, the last ones by the owner",
         [](TComponent*& owner, std::vector<TShapeCity*>& m) {
             // Half go one by one in shuffled order and the owner takes the rest. Each single Free
             // must remove the marker from its owner, or the owner would free it a second time.
             std::shuffle(m.begin(), m.end(), std::mt19937(14));
             for (std::size_t i = 0; i < m.size() / 2; ++i)
                 m[i]->Free();
             owner->Free();
             owner = new TComponent(nullptr);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared outside the owner's lifetime: the markers are freed through the owner before
        // the panel goes out of scope.
        TWinControl panel(nullptr);
        panel.SetBounds(0, 0, 400, 200);
        auto* owner = new TComponent(nullptr);
        std::vector<TShapeCity*> markers = MakeMarkers(owner, panel);
        ASSERT_EQ(panel.ControlAtPos(2, 2), markers[0]);
        c.free(owner, markers);
        EXPECT_EQ(owner->ComponentCount(), 0);
        EXPECT_EQ(panel.ControlCount(), 0);
        EXPECT_EQ(panel.ControlAtPos(2, 2), nullptr);

        // The old pointers are dangling by now, so the list is replaced as a whole.
        markers = MakeMarkers(owner, panel);
        EXPECT_EQ(owner->ComponentCount(), kMarkers);
        for (int i : {0, 127, 128, kMarkers - 1}) {
            const TShapeCity& m = *markers[i];
            EXPECT_EQ(m.ID, i);
            EXPECT_EQ(m.Difference, i * 0.25);
            EXPECT_EQ(m.Hint(), "都市" + std::to_string(i));
            // MakeMarkers sets neither the brush nor any extras, so these show that a reused slot
            // keeps nothing of the marker that was there before.
            EXPECT_EQ(m.Brush().Color, clWhite);
            EXPECT_FALSE(m.HasExtras());
            EXPECT_EQ(panel.ControlAtPos(m.Left() + 2, m.Top() + 2), &m);
        }
        owner->Free();
        EXPECT_EQ(panel.ControlCount(), 0);
    }
}

TEST(Markers, AMarkerGivenToAnotherOwnerAndParentLivesUntilTheNewOwnerGoes) {
    auto* first = new TComponent(nullptr);
    auto* second = new TComponent(nullptr);
    auto* firstPanel = new TWinControl(nullptr);
    TWinControl secondPanel(nullptr);
    destroyed = 0;
    auto* moved = new TCountedMarker(first);
    // Stays with the first owner, so exactly one marker should go when that owner is freed.
    new TCountedMarker(first);
    moved->SetParent(firstPanel);
    second->InsertComponent(moved);
    moved->SetParent(&secondPanel);
    EXPECT_EQ(first->ComponentCount(), 1);
    EXPECT_EQ(firstPanel->ControlCount(), 0);

    // The old owner and the old panel both go while the moved marker lives on; a link left behind
    // in either would free it or leave it with a dangling parent.
    first->Free();
    delete firstPanel;
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(moved->Owner(), second);
    EXPECT_EQ(moved->Parent(), &secondPanel);
    second->Free();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(secondPanel.ControlCount(), 0);
}

// The plain middle component isn't counted, so 3 stands for its two markers, one of each size, and
// the one directly under top.
TEST(Markers, ComponentsOfAComponentGoWithItFromThePoolAndFromTheHeap) {
    destroyed = 0;
    auto* top = new TComponent(nullptr);
    auto* middle = new TComponent(top);
    new TCountedMarker(middle);
    new TLargerMarker(middle);
    new TCountedMarker(top);
    EXPECT_EQ(top->ComponentCount(), 2);
    EXPECT_EQ(middle->ComponentCount(), 2);
    top->Free();
    EXPECT_EQ(destroyed, 3);
}

TEST(Markers, APressGoesToTheEventTheMarkersMakerConnectedWithTheMarkerAndItsButton) {
    TWinControl panel(nullptr);
    auto* owner = new TComponent(nullptr);
    std::vector<std::pair<TObject*, TMouseButton>> heard;
    // The markers store a pointer to this handler, not a copy, so it has to outlive them.
    const TCityClickEvent pressed = [&](TObject* sender, TMouseButton button) {
        heard.push_back({sender, button});
    };
    std::vector<TShapeCity*> markers = MakeMarkers(owner, panel);
    for (TShapeCity* m : markers)
        m->OnCityClick = &pressed;
    // One marker left unconnected: its presses go nowhere.
    markers[1]->OnCityClick = nullptr;
    const std::pair<int, TMouseButton> presses[] = {{0, TMouseButton::mbLeft},
                                                    {1, TMouseButton::mbLeft},
                                                    {2, TMouseButton::mbRight},
                                                    {0, TMouseButton::mbMiddle}};
    // A press is a down and an up at the same point, 2 pixels inside the marker, and is heard
    // once.
    for (const auto& [index, button] : presses) {
        TShapeCity* m = markers[index];
        panel.DispatchMouseDown(button, 0, m->Left() + 2, m->Top() + 2);
        panel.DispatchMouseUp(button, 0, m->Left() + 2, m->Top() + 2);
    }
    // Three entries for four presses: marker 1 has no handler, and the middle button is reported
    // like the others.
    const std::vector<std::pair<TObject*, TMouseButton>> expected{{markers[0], TMouseButton::mbLeft},
                                                                  {markers[2], TMouseButton::mbRight},
                                                                  {markers[0], TMouseButton::mbMiddle}};
    EXPECT_EQ(heard, expected);
    owner->Free();
}
