/*
 * Exercises the pointer and array holders. smart_ptr and smart_array link every copy into a ring
 * and delete the object only when the last member leaves an owning ring. auto_array and SOwnedPtr
 * instead move one owner flag between copies that keep sharing the pointer. Tracked counts
 * destructor runs in static counters that the fixture clears before each test, so each expectation
 * is an exact count of deletions. mediator is checked only for storing and returning its outer
 * pointer.
 */
#include "util/SOwnedPtr.h"
#include "util/auto_array.h"
#include "util/mediator.h"
#include "util/smart_array.h"
#include "util/smart_ptr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {
// Counts destructions so each test can tell how often an object died.
struct Tracked
{
    // Shared by every Tracked and subclass object; cleared by HolderTest::SetUp.
    static int deaths;
    int id = 0;
    Tracked() = default;
    explicit Tracked(int i) : id(i) {}
    // Virtual, so deleting a Derived through a Tracked pointer runs both destructors and raises
    // both counters.
    virtual ~Tracked() { ++deaths; }
};
int Tracked::deaths = 0;

struct Derived : Tracked
{
    static int derivedDeaths;
    ~Derived() override { ++derivedDeaths; }
};
int Derived::derivedDeaths = 0;

class HolderTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Tracked::deaths = 0;
        Derived::derivedDeaths = 0;
    }
};
} // namespace

// A ring of four holders released in every possible order deletes the object
// exactly once, by the last release.
TEST_F(HolderTest, RingDeletesOnceWhateverTheReleaseOrder)
{
    std::vector<int> order(4);
    std::iota(order.begin(), order.end(), 0);
    int permutations = 0;
    do {
        // Cleared on each permutation because the previous permutation deleted its object.
        Tracked::deaths = 0;
        smart_ptr<Tracked> holders[4];
        holders[0] = smart_ptr<Tracked>(new Tracked(7), true);
        holders[1] = holders[0];
        holders[2] = holders[1];
        // copy joins the ring, hands it on to holders[3], then leaves, so the ring ends with
        // exactly the four array members.
        smart_ptr<Tracked> copy(holders[0]);
        holders[3] = copy;
        copy.Release();
        EXPECT_EQ(holders[2].RingSize(), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Tracked::deaths, 0);
            ASSERT_NE(holders[order[i]].get(), nullptr);
            EXPECT_EQ(holders[order[i]]->id, 7);
            // Releasing unlinks only this holder; the object must survive until the last of the
            // four releases it.
            holders[order[i]].Release();
            EXPECT_EQ(holders[order[i]].get(), nullptr);
        }
        EXPECT_EQ(Tracked::deaths, 1);
        ++permutations;
    } while (std::next_permutation(order.begin(), order.end()));
    // 4! = 24 release orders.
    EXPECT_EQ(permutations, 24);
}

TEST_F(HolderTest, NonOwningHoldersNeverDelete)
{
    Tracked local(1);
    {
        // false makes the holder non-owning; its copies and assignments share that ring, so no
        // release deletes the stack object.
        smart_ptr<Tracked> weak(&local, false);
        smart_ptr<Tracked> copy(weak);
        smart_ptr<Tracked> assigned;
        assigned = copy;
        EXPECT_EQ(assigned.get(), &local);
        EXPECT_FALSE(assigned.IsOwner());
        copy.Release();
        EXPECT_EQ(copy.get(), nullptr);
    }
    EXPECT_EQ(Tracked::deaths, 0);
}

TEST_F(HolderTest, SelfAndSameRingAssignmentKeepTheObject)
{
    smart_ptr<Tracked> a(new Tracked(3), true);
    smart_ptr<Tracked> b(a);
    a = a;
    b = a; // same ring: b unlinks, then joins again
    a = b;
    EXPECT_EQ(Tracked::deaths, 0);
    // After the self and same-ring assignments the ring still holds exactly a and b.
    EXPECT_EQ(a.RingSize(), 2);
    EXPECT_EQ(b->id, 3);
    a.Release();
    EXPECT_EQ(Tracked::deaths, 0);
    b.Release();
    EXPECT_EQ(Tracked::deaths, 1);
}

TEST_F(HolderTest, AssigningFromNonOwningReleasesTheOldObject)
{
    Tracked other(2);
    smart_ptr<Tracked> owner(new Tracked(1), true);
    smart_ptr<Tracked> weak(&other, false);
    // owner was the only member of its ring, so leaving it deletes Tracked(1); owner then joins
    // weak's non-owning ring.
    owner = weak;
    EXPECT_EQ(Tracked::deaths, 1); // the old object was the last of its ring
    EXPECT_EQ(owner.get(), &other);
    EXPECT_FALSE(owner.IsOwner());
    owner.Release();
    EXPECT_EQ(Tracked::deaths, 1);
}

TEST_F(HolderTest, OwnedNullAndVirtualDestruction)
{
    {
        // An owning holder may hold null; destroying it must not count a death.
        smart_ptr<Tracked> empty(nullptr, true);
        EXPECT_TRUE(empty.IsOwner());
        EXPECT_TRUE(empty.isNull());
    }
    {
        smart_ptr<Tracked> viaBase(new Derived, true);
        smart_ptr<Tracked> copy = viaBase;
    }
    // One Derived died through a base pointer: derivedDeaths 1 and deaths 1 come from the same
    // object.
    EXPECT_EQ(Derived::derivedDeaths, 1);
    EXPECT_EQ(Tracked::deaths, 1);

    smart_ptr<Tracked> fresh;
    // New creates a default Tracked owned by this holder.
    fresh.New();
    ASSERT_NE(fresh.get(), nullptr);
    fresh.New(); // releases the first
    // 1 from the Derived block plus the object made by the first New.
    EXPECT_EQ(Tracked::deaths, 2);
}

TEST_F(HolderTest, VectorOfHoldersSurvivesReallocation)
{
    smart_ptr<Tracked> first(new Tracked(9), true);
    {
        std::vector<smart_ptr<Tracked>> many;
        for (int i = 0; i < 100; ++i)
            many.push_back(first);
        // 101 shows each copy is linked exactly once even after the vector reallocated its
        // storage.
        EXPECT_EQ(first.RingSize(), 101);
    }
    // Destroying the vector unlinks all 100 copies without deleting, since first still holds the
    // object.
    EXPECT_EQ(first.RingSize(), 1);
    EXPECT_EQ(Tracked::deaths, 0);
}

TEST_F(HolderTest, SmartArrayRing)
{
    smart_array<Tracked> a;
    // Add(3) appends three default-constructed elements.
    a.Add(3);
    EXPECT_EQ(a.GetSize(), 3);
    EXPECT_EQ(a.GetElemSize(), static_cast<int>(sizeof(Tracked)));
    {
        smart_array<Tracked> b(a);
        EXPECT_EQ(b.get(), a.get());
    }
    EXPECT_EQ(Tracked::deaths, 0);
    a.Release();
    // The last ring member's Release deletes all three elements and leaves the size 0.
    EXPECT_EQ(Tracked::deaths, 3);
    EXPECT_EQ(a.GetSize(), 0);

    smart_array<int> ints;
    EXPECT_EQ(ints.GetElemSize(), 4);
    ints.Add(4);
    // The added int elements read as 0.
    EXPECT_EQ(ints[3], 0);
}

TEST_F(HolderTest, AutoArrayTransferFreesOnce)
{
    {
        auto_array<Tracked> target;
        {
            auto_array<Tracked> source(new Tracked[2], true);
            // Assignment moves the owner flag to target while source keeps its pointer, so source
            // leaving scope deletes nothing.
            target = source;
            EXPECT_EQ(source.get(), target.get()); // the source still reads the array
            EXPECT_FALSE(source.IsOwner());
        }
        EXPECT_EQ(Tracked::deaths, 0);
        // Self-assignment keeps ownership; the two elements die only when target leaves scope.
        target = target;
        EXPECT_EQ(Tracked::deaths, 0);
    }
    EXPECT_EQ(Tracked::deaths, 2);

    auto_array<int> resized;
    resized.Resize(5);
    EXPECT_TRUE(resized.IsOwner());
    resized[4] = 1;
    // The copy constructor also moves ownership.
    auto_array<int> copy(resized);
    EXPECT_FALSE(resized.IsOwner());
    EXPECT_TRUE(copy.IsOwner());
}

TEST_F(HolderTest, OwnedPtrVectorGrowsWithoutDeleting)
{
    {
        std::vector<SOwnedPtr<Tracked>> v;
        for (int i = 0; i < 50; ++i)
            v.push_back(SOwnedPtr<Tracked>(new Tracked(i), true));
        EXPECT_EQ(Tracked::deaths, 0);
        // Erasing element 10 assigns each later element onto the one before; an owning target
        // deletes its own object first, and after the first step the targets no longer own, so
        // only Tracked(10) dies.
        v.erase(v.begin() + 10); // shifting assigns pairs over one another
        EXPECT_EQ(Tracked::deaths, 1);
        for (int i = 0; i < 49; ++i)
            EXPECT_EQ(v[i]->id, i < 10 ? i : i + 1);
    }
    // The 49 remaining owners delete their objects: 1 + 49 = 50.
    EXPECT_EQ(Tracked::deaths, 50);
}

TEST_F(HolderTest, OwnedPtrCopyAssignAndTake)
{
    SOwnedPtr<Tracked> a(new Tracked(1), true);
    SOwnedPtr<Tracked> b(a); // ownership moves, a keeps its pointer
    EXPECT_FALSE(a.IsOwner());
    EXPECT_EQ(a.get(), b.get());

    a = b; // same pointer: only the flag moves
    EXPECT_TRUE(a.IsOwner());
    EXPECT_FALSE(b.IsOwner());
    EXPECT_EQ(Tracked::deaths, 0);

    SOwnedPtr<Tracked> c(new Tracked(2), true);
    c = a; // c's own object is deleted first
    EXPECT_EQ(Tracked::deaths, 1);
    EXPECT_EQ(c->id, 1);

    Tracked* taken = c.Take();
    EXPECT_EQ(c.get(), nullptr);
    // c gave its pointer away with Take and b lost the flag earlier; deaths staying 1 shows none
    // of these Free calls deletes.
    c.Free();
    a.Free();
    b.Free();
    EXPECT_EQ(Tracked::deaths, 1);
    // The caller of Take owns the object and must delete it.
    delete taken;
    EXPECT_EQ(Tracked::deaths, 2);
}

TEST_F(HolderTest, MediatorCarriesTheOwner)
{
    struct Owner
    {
    };
    struct Child : mediator<Owner>
    {
    };
    Owner owner;
    Child child;
    // A fresh mediator returns nullptr until SetOutClass stores a pointer.
    EXPECT_EQ(child.GetOutClass(), nullptr);
    child.SetOutClass(&owner);
    EXPECT_EQ(child.GetOutClass(), &owner);
}
