/*
 * Checks Component ownership. A component built with an owner joins that owner's list, is freed
 * with it, and leaves the list when freed on its own. insertComponent moves a component to another
 * owner. Probe records its name into g_freed when destroyed and drops its watched pointer on a
 * Remove notification, so each test reads the freeing order and the notifications from those two.
 */
#include "platform/Component.h"

#include <gtest/gtest.h>

#include <vector>

using namespace plat;

namespace {
std::vector<QString> g_freed;

class Probe : public Component {
public:
    explicit Probe(Component *owner, const QString &name) : Component(owner) { setName(name); }
    // Pushing the name here makes g_freed list destructor bodies in the order they run.
    ~Probe() override { g_freed.push_back(name()); }
    Component *watched = nullptr;

protected:
    void notification(Component *c, Operation op) override
    {
        Component::notification(c, op);
        if (op == Operation::Remove && c == watched)
            watched = nullptr;
    }
};
} // namespace

TEST(Component, OwnerFreesWhatItOwnsLastFirst)
{
    g_freed.clear();
    auto *root = new Probe(nullptr, QStringLiteral("root"));
    auto *a = new Probe(root, QStringLiteral("a"));
    new Probe(root, QStringLiteral("b"));
    new Probe(a, QStringLiteral("a1"));
    EXPECT_EQ(root->componentCount(), 2);
    EXPECT_EQ(a->owner(), root);
    // b was inserted after a, so it is freed before a; a1 goes only after a's body has run.
    delete root;
    // A destructor's own body runs before its owned components are freed.
    EXPECT_EQ(g_freed, (std::vector<QString>{QStringLiteral("root"), QStringLiteral("b"),
                                             QStringLiteral("a"), QStringLiteral("a1")}));
}

TEST(Component, FreedComponentLeavesOwnerAndNotifiesWatchers)
{
    Probe root(nullptr, QStringLiteral("root"));
    auto *a = new Probe(&root, QStringLiteral("a"));
    auto *other = new Probe(nullptr, QStringLiteral("other"));
    auto *sibling = new Probe(&root, QStringLiteral("sibling"));
    other->watched = a;
    a->freeNotification(other);
    sibling->watched = a; // learns through the common owner
    delete a;
    EXPECT_EQ(root.componentCount(), 1);
    EXPECT_EQ(other->watched, nullptr);
    EXPECT_EQ(sibling->watched, nullptr);
    // other has no owner, so nothing else would free it.
    delete other;
}

TEST(Component, InsertMovesBetweenOwners)
{
    Probe a(nullptr, QStringLiteral("a"));
    Probe b(nullptr, QStringLiteral("b"));
    auto *c = new Probe(&a, QStringLiteral("c"));
    b.insertComponent(c);
    EXPECT_EQ(a.componentCount(), 0);
    EXPECT_EQ(b.component(0), c);
    EXPECT_EQ(c->owner(), &b);
}
